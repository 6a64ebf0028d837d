// Control files: the text read value by value, the kind of each read chosen by what comes next,
// as the scene builders ask for words, numbers, positions, directions and flags.
#include "data/files/ControlFile.h"
#include "data/files/GeometryFiles.h"
#include "fuzz/FuzzSupport.h"

#include <memory>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    fuzz::WriteInput("..\\Assets\\ControlFiles\\level.txt", data, size);
    fuzz::Survive([] {
        ControlFile file("level");
        for (unsigned numbers = 0; file.MoreToRead();) {
            const char c = file.Peek();
            if (c == ',' || c == '(' || c == ')') {
                const char token[2] = {c, '\0'};
                file.TypeName("token");
                file.ReadToken(token);
            } else if ((c >= '0' && c <= '9') || c == '-' || c == '+' || c == '.') {
                if (numbers++ % 2 == 0)
                    file.ReadInt();
                else
                    file.ReadFloat();
            } else if (c == 'P') {
                ReadPosition(file);
            } else if (c == 'T' || c == 'F' || c == 't' || c == 'f') {
                file.ReadBoolean();
            } else if (c >= 'A' && c <= 'Z') {
                ReadDirection(file);
            } else {
                std::unique_ptr<char[]> word(file.ReadString());
            }
        }
    });
    return 0;
}
