// Recipe tables: the rows read as the content generator reads its recipes folder, then every
// option a builder may ask for read in each kind it may be read as. A fault of the table or of a
// value is a ContentError naming the row: a clean outcome.
#include "content/generator/RecipeTable.h"
#include "content/generator/TableText.h"
#include "fuzz/FuzzSupport.h"

#include <functional>

namespace {

void Refusable(const std::function<void()>& read) {
    try {
        read();
    } catch (const ContentError&) {
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput("..\\Assets\\recipes.txt", data, size);
    fuzz::Survive([] {
        Refusable([] {
            const RecipeBook book("../Assets");
            for (const Recipe* recipe : book.Unused()) {
                if (book.Find(recipe->Source()) != recipe) std::abort();
                for (const char* key : {"size", "colour", "colours", "lines", "variants", "style",
                                        "upright", "scale", "file"}) {
                    const std::string k = key;
                    Refusable([&] { recipe->Size(k, Vector(1, 1, 1)); });
                    Refusable([&] { recipe->Colour(k, Rgb{}); });
                    Refusable([&] { recipe->Colours(k); });
                    Refusable([&] { recipe->Lines(k); });
                    Refusable([&] { recipe->Integer(k, 1, 1, 16); });
                    Refusable([&] { recipe->Number(k, 0.0f); });
                    Refusable([&] { recipe->Flag(k, false); });
                    Refusable([&] { recipe->Text(k, ""); });
                }
                Refusable([&] { recipe->CheckAllRead(); });
            }
            if (!book.Unused().empty()) std::abort();
        });
    });
    return 0;
}
