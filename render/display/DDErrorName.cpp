/*
 * Turns a numeric display result into its symbolic name for a message. A constant table pairs each
 * signed 32-bit code with a string literal, and one linear search over it serves both public
 * functions, so they agree on every code. One writes the name into the caller's buffer, the other
 * returns a string. Nothing else is changed, so the calls need no set-up and no order.
 */
#include "render/display/DDErrorName.h"

#include <cstring>

#include "platform/surfaces/DrawResult.h"

namespace {

// The name points to a string literal, which lives as long as the program, so a row owns nothing
// and a found pointer can be handed on without copying.
struct NamedResult {
    // Signed, like the code the callers pass. A literal such as 0x80004005u is unsigned and too
    // large for this field, and brace initialisation refuses a narrowing that changes the value;
    // hence the cast in those rows, which makes it -2147467259.
    std::int32_t code;
    // The longest name, DDERR_OVERLAYCOLORKEYONLYONEACTIVE, has 34 characters and with its zero
    // fills the 35 that DDErrorName asks for. A longer name added to the table raises that minimum
    // for every caller.
    const char* name;
};

// DD_OK and the hundred results the display can report, in the order of the driver's headers.
constexpr NamedResult NAMES[] = {
    {0, "DD_OK"},
    {static_cast<std::int32_t>(0x80004001u), "DDERR_UNSUPPORTED"},
    {static_cast<std::int32_t>(0x80004005u), "DDERR_GENERIC"},
    {static_cast<std::int32_t>(0x800401F0u), "DDERR_NOTINITIALIZED"},
    {static_cast<std::int32_t>(0x8007000Eu), "DDERR_OUTOFMEMORY"},
    {static_cast<std::int32_t>(0x80070057u), "DDERR_INVALIDPARAMS"},
    {platform::SurfaceCode(5), "DDERR_ALREADYINITIALIZED"},
    {platform::SurfaceCode(10), "DDERR_CANNOTATTACHSURFACE"},
    {platform::SurfaceCode(20), "DDERR_CANNOTDETACHSURFACE"},
    {platform::SurfaceCode(40), "DDERR_CURRENTLYNOTAVAIL"},
    {platform::SurfaceCode(55), "DDERR_EXCEPTION"},
    {platform::SurfaceCode(90), "DDERR_HEIGHTALIGN"},
    {platform::SurfaceCode(95), "DDERR_INCOMPATIBLEPRIMARY"},
    {platform::SurfaceCode(100), "DDERR_INVALIDCAPS"},
    {platform::SurfaceCode(110), "DDERR_INVALIDCLIPLIST"},
    {platform::SurfaceCode(120), "DDERR_INVALIDMODE"},
    {platform::SurfaceCode(130), "DDERR_INVALIDOBJECT"},
    {platform::SurfaceCode(145), "DDERR_INVALIDPIXELFORMAT"},
    {platform::SurfaceCode(150), "DDERR_INVALIDRECT"},
    {platform::SurfaceCode(160), "DDERR_LOCKEDSURFACES"},
    {platform::SurfaceCode(170), "DDERR_NO3D"},
    {platform::SurfaceCode(180), "DDERR_NOALPHAHW"},
    {platform::SurfaceCode(205), "DDERR_NOCLIPLIST"},
    {platform::SurfaceCode(210), "DDERR_NOCOLORCONVHW"},
    {platform::SurfaceCode(212), "DDERR_NOCOOPERATIVELEVELSET"},
    {platform::SurfaceCode(215), "DDERR_NOCOLORKEY"},
    {platform::SurfaceCode(220), "DDERR_NOCOLORKEYHW"},
    {platform::SurfaceCode(222), "DDERR_NODIRECTDRAWSUPPORT"},
    {platform::SurfaceCode(225), "DDERR_NOEXCLUSIVEMODE"},
    {platform::SurfaceCode(230), "DDERR_NOFLIPHW"},
    {platform::SurfaceCode(240), "DDERR_NOGDI"},
    {platform::SurfaceCode(250), "DDERR_NOMIRRORHW"},
    {platform::SurfaceCode(255), "DDERR_NOTFOUND"},
    {platform::SurfaceCode(260), "DDERR_NOOVERLAYHW"},
    {platform::SurfaceCode(280), "DDERR_NORASTEROPHW"},
    {platform::SurfaceCode(290), "DDERR_NOROTATIONHW"},
    {platform::SurfaceCode(310), "DDERR_NOSTRETCHHW"},
    {platform::SurfaceCode(316), "DDERR_NOT4BITCOLOR"},
    {platform::SurfaceCode(317), "DDERR_NOT4BITCOLORINDEX"},
    {platform::SurfaceCode(320), "DDERR_NOT8BITCOLOR"},
    {platform::SurfaceCode(330), "DDERR_NOTEXTUREHW"},
    {platform::SurfaceCode(335), "DDERR_NOVSYNCHW"},
    {platform::SurfaceCode(340), "DDERR_NOZBUFFERHW"},
    {platform::SurfaceCode(350), "DDERR_NOZOVERLAYHW"},
    {platform::SurfaceCode(360), "DDERR_OUTOFCAPS"},
    {platform::SurfaceCode(380), "DDERR_OUTOFVIDEOMEMORY"},
    {platform::SurfaceCode(382), "DDERR_OVERLAYCANTCLIP"},
    {platform::SurfaceCode(384), "DDERR_OVERLAYCOLORKEYONLYONEACTIVE"},
    {platform::SurfaceCode(387), "DDERR_PALETTEBUSY"},
    {platform::SurfaceCode(400), "DDERR_COLORKEYNOTSET"},
    {platform::SurfaceCode(410), "DDERR_SURFACEALREADYATTACHED"},
    {platform::SurfaceCode(420), "DDERR_SURFACEALREADYDEPENDENT"},
    {platform::SurfaceCode(430), "DDERR_SURFACEBUSY"},
    {platform::SurfaceCode(435), "DDERR_CANTLOCKSURFACE"},
    {platform::SurfaceCode(440), "DDERR_SURFACEISOBSCURED"},
    {platform::SurfaceCode(450), "DDERR_SURFACELOST"},
    {platform::SurfaceCode(460), "DDERR_SURFACENOTATTACHED"},
    {platform::SurfaceCode(470), "DDERR_TOOBIGHEIGHT"},
    {platform::SurfaceCode(480), "DDERR_TOOBIGSIZE"},
    {platform::SurfaceCode(490), "DDERR_TOOBIGWIDTH"},
    {platform::SurfaceCode(510), "DDERR_UNSUPPORTEDFORMAT"},
    {platform::SurfaceCode(520), "DDERR_UNSUPPORTEDMASK"},
    {platform::SurfaceCode(537), "DDERR_VERTICALBLANKINPROGRESS"},
    {platform::SurfaceCode(540), "DDERR_WASSTILLDRAWING"},
    {platform::SurfaceCode(560), "DDERR_XALIGN"},
    {platform::SurfaceCode(561), "DDERR_INVALIDDIRECTDRAWGUID"},
    {platform::SurfaceCode(562), "DDERR_DIRECTDRAWALREADYCREATED"},
    {platform::SurfaceCode(563), "DDERR_NODIRECTDRAWHW"},
    {platform::SurfaceCode(564), "DDERR_PRIMARYSURFACEALREADYEXISTS"},
    {platform::SurfaceCode(565), "DDERR_NOEMULATION"},
    {platform::SurfaceCode(566), "DDERR_REGIONTOOSMALL"},
    {platform::SurfaceCode(567), "DDERR_CLIPPERISUSINGHWND"},
    {platform::SurfaceCode(568), "DDERR_NOCLIPPERATTACHED"},
    {platform::SurfaceCode(569), "DDERR_NOHWND"},
    {platform::SurfaceCode(570), "DDERR_HWNDSUBCLASSED"},
    {platform::SurfaceCode(571), "DDERR_HWNDALREADYSET"},
    {platform::SurfaceCode(572), "DDERR_NOPALETTEATTACHED"},
    {platform::SurfaceCode(573), "DDERR_NOPALETTEHW"},
    {platform::SurfaceCode(574), "DDERR_BLTFASTCANTCLIP"},
    {platform::SurfaceCode(575), "DDERR_NOBLTHW"},
    {platform::SurfaceCode(576), "DDERR_NODDROPSHW"},
    {platform::SurfaceCode(577), "DDERR_OVERLAYNOTVISIBLE"},
    {platform::SurfaceCode(578), "DDERR_NOOVERLAYDEST"},
    {platform::SurfaceCode(579), "DDERR_INVALIDPOSITION"},
    {platform::SurfaceCode(580), "DDERR_NOTAOVERLAYSURFACE"},
    {platform::SurfaceCode(581), "DDERR_EXCLUSIVEMODEALREADYSET"},
    {platform::SurfaceCode(582), "DDERR_NOTFLIPPABLE"},
    {platform::SurfaceCode(583), "DDERR_CANTDUPLICATE"},
    {platform::SurfaceCode(584), "DDERR_NOTLOCKED"},
    {platform::SurfaceCode(585), "DDERR_CANTCREATEDC"},
    {platform::SurfaceCode(586), "DDERR_NODC"},
    {platform::SurfaceCode(587), "DDERR_WRONGMODE"},
    {platform::SurfaceCode(588), "DDERR_IMPLICITLYCREATED"},
    {platform::SurfaceCode(589), "DDERR_NOTPALETTIZED"},
    {platform::SurfaceCode(590), "DDERR_UNSUPPORTEDMODE"},
    {platform::SurfaceCode(591), "DDERR_NOMIPMAPHW"},
    {platform::SurfaceCode(592), "DDERR_INVALIDSURFACETYPE"},
    {platform::SurfaceCode(620), "DDERR_DCALREADYCREATED"},
    {platform::SurfaceCode(640), "DDERR_CANTPAGELOCK"},
    {platform::SurfaceCode(660), "DDERR_CANTPAGEUNLOCK"},
    {platform::SurfaceCode(680), "DDERR_NOTPAGELOCKED"},
};

// Walks the table from the top and stops at the first equal code, so of two rows with the same
// code the later would never be reported. The rows need not be sorted. Code 0 matches the first
// row at once and gives DD_OK.
const char* Find(std::int32_t code) {
    for (const auto& entry : NAMES) {
        if (entry.code == code) return entry.name;
    }
    // An empty literal and not null: strcpy and the std::string constructor both need a valid C
    // string, and neither caller tests the pointer.
    return "";
}

} // namespace

// The buffer's size is not passed, so the caller must leave room for the longest name, not just
// for the one expected. For an unknown code only the terminating zero is written, which is enough
// to make old text read as empty.
void DDErrorName(std::int32_t code, char* buffer) {
    std::strcpy(buffer, Find(code));
}

// The const char* converts to a std::string on return, which copies the characters, so the caller
// owns the result.
std::string DDErrorText(std::int32_t code) {
    return Find(code);
}
