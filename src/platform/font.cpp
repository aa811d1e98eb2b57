/*
 * Finds the Noto font files installed on the machine and decides which face draws a character. The
 * constructor checks a fixed table of known files against a list of folders and fills faces_,
 * which does not change afterwards. Chain orders pointers into that list for a style and language,
 * FaceFor walks such a chain, and Open turns a face and pixel size into an SDL_ttf font cached in
 * open_. Chains and cache keys both hold addresses of elements of faces_, so that vector must not
 * be altered once it is built.
 */
#include "platform/font.h"

#include <SDL_ttf.h>

#include "platform/log.h"
#include "platform/resources.h"
#include "platform/settings.h"

namespace engine {

namespace {
struct KnownFile {
    const char* name;
    const char* file;
    long faces;  // collections hold several variants
    FontStyle style;
};

// Latin first (it also holds Cyrillic and Vietnamese), then CJK, Thai and symbols.
constexpr KnownFile kKnownFiles[] = {
    {"NotoSans", "NotoSans-Regular.ttf", 1, FontStyle::Normal},
    {"NotoSans", "NotoSans-Bold.ttf", 1, FontStyle::Bold},
    {"NotoSansCJK", "NotoSansCJK-Regular.ttc", 4, FontStyle::Normal},
    {"NotoSansCJK", "NotoSansCJK-Bold.ttc", 4, FontStyle::Bold},
    {"NotoSansThai", "NotoSansThai-Regular.ttf", 1, FontStyle::Normal},
    {"NotoSansThai", "NotoSansThai-Bold.ttf", 1, FontStyle::Bold},
    {"NotoSansThai", "NotoLoopedThai-Regular.ttf", 1, FontStyle::Normal},
    {"NotoSansSymbols", "NotoSansSymbols-Regular.ttf", 1, FontStyle::Normal},
    {"NotoSansSymbols2", "NotoSansSymbols2-Regular.ttf", 1, FontStyle::Normal},
};
// Face order inside NotoSansCJK collections.
constexpr const char* kCjkVariants[] = {"JP", "KR", "SC", "TC"};

// Returns an index into kCjkVariants, or -1 for a language outside the listed spellings. The match
// is exact and case-sensitive: "zhtw" gives 3, while "ZHTW" gives -1.
int CjkVariantFor(std::string_view language) {
    auto is = [&](std::initializer_list<std::string_view> names) {
        for (auto n : names)
            if (language == n) return true;
        return false;
    };
    if (is({"ja", "jp", "Japanese"})) return 0;
    if (is({"ko", "kr", "Korean"})) return 1;
    if (is({"zh-Hant", "zhtw", "zh-TW", "zh_TW", "ChineseTraditional"})) return 3;
    if (is({"zh-Hans", "zhcn", "zh", "zh-CN", "zh_CN", "ChineseSimplified", "Chinese"})) return 2;
    return -1;
}
}  // namespace

// Order matters, because the constructor takes the first folder that holds a file: the configured
// folder beats the one under the resource root, which beats the system folders.
std::vector<std::filesystem::path> FontLibrary::DefaultFolders() {
    std::vector<std::filesystem::path> folders;
    if (auto custom = Settings::Find("fontFolder")) folders.emplace_back(*custom);
    folders.push_back(Resources::Root() / "Fonts");
    for (const char* f :
         {"/usr/share/fonts/truetype/noto", "/usr/share/fonts/opentype/noto",
          "/usr/local/share/fonts/noto", "/usr/share/fonts/noto", "/usr/share/fonts/noto-cjk",
          "/usr/share/fonts/google-noto", "/usr/share/fonts/google-noto-cjk", "/system/fonts"})
        folders.emplace_back(f);
    return folders;
}

FontLibrary& FontLibrary::Get() {
    static FontLibrary library(DefaultFolders());
    return library;
}

FontLibrary::FontLibrary(std::vector<std::filesystem::path> folders) {
    std::error_code ec;
    for (const KnownFile& k : kKnownFiles) {
        for (auto& folder : folders) {
            auto file = folder / k.file;
            // With an error_code a missing or unreadable folder counts as "no such file" instead
            // of throwing.
            if (!std::filesystem::is_regular_file(file, ec)) continue;
            // A second file for the same face and style (the looped Thai) is only a fallback.
            bool have = false;
            for (auto& f : faces_)
                if (f.name == k.name && f.style == k.style) have = true;
            if (have) break;
            // A collection becomes one face per variant: the CJK file with faces = 4 yields
            // NotoSansCJK-JP, -KR, -SC and -TC at indices 0 to 3. A collection's face count must
            // therefore not exceed the length of kCjkVariants.
            for (long i = 0; i < k.faces; ++i) {
                std::string name = k.name;
                if (k.faces > 1) name += std::string("-") + kCjkVariants[i];
                faces_.push_back({name, file, i, k.style});
            }
            break;
        }
    }
    if (faces_.empty()) {
        std::string where;
        for (auto& f : folders) where += (where.empty() ? "" : ", ") + f.string();
        Debug::LogError("fonts: no Noto font found in " + where + "; texts are drawn as nothing");
    }
}

// Fonts may be closed only while SDL_ttf is still running, and the static library in Get can
// outlive it at process exit.
FontLibrary::~FontLibrary() {
    if (TTF_WasInit())
        for (auto& [key, font] : open_) TTF_CloseFont(font);
}

std::vector<const FontFace*> FontLibrary::Chain(FontStyle style, std::string_view language) const {
    int variant = CjkVariantFor(language.empty() ? std::string_view(defaultLanguage_) : language);
    // An unlisted language falls back to variant 0: "fr" gives NotoSansCJK-JP, while "zhtw" gives
    // NotoSansCJK-TC.
    std::string cjk = std::string("NotoSansCJK-") + kCjkVariants[variant < 0 ? 0 : variant];
    std::vector<const FontFace*> chain;
    auto add = [&](std::string_view name, FontStyle s) {
        for (auto& f : faces_)
            if (f.name == name && f.style == s) {
                for (auto* c : chain)
                    if (c == &f) return;
                chain.push_back(&f);
                return;
            }
    };
    // The requested style goes first and Normal fills the gaps, so a bold text still gets symbols,
    // which have no bold file in the table. For Normal both passes are the same, and the duplicate
    // check in add drops the second.
    for (FontStyle s : {style, FontStyle::Normal}) {
        add("NotoSans", s);
        add(cjk, s);
        add("NotoSansThai", s);
        add("NotoSansSymbols", s);
        add("NotoSansSymbols2", s);
    }
    return chain;
}

_TTF_Font* FontLibrary::Open(const FontFace& face, int pixelSize) {
    if (pixelSize < 1) return nullptr;
    // The key is the face's address, so callers must pass an element of faces_ and not a copy of
    // it.
    auto key = std::make_pair(&face, pixelSize);
    if (auto it = open_.find(key); it != open_.end()) return it->second;
    // A failed start is not cached, so the next call tries again; a failed font open below is
    // cached, and so is logged once per face and size.
    if (!TTF_WasInit() && TTF_Init() != 0) {
        Debug::LogError(std::string("fonts: cannot start SDL_ttf: ") + TTF_GetError());
        return nullptr;
    }
    TTF_Font* font = TTF_OpenFontIndex(face.file.string().c_str(), pixelSize, face.index);
    if (!font) Debug::LogError("fonts: cannot open " + face.file.string() + ": " + TTF_GetError());
    open_[key] = font;  // a failed open is remembered as none
    return font;
}

const FontFace* FontLibrary::FaceFor(const std::vector<const FontFace*>& chain, char32_t codepoint,
                                     int pixelSize) {
    for (const FontFace* face : chain) {
        TTF_Font* font = Open(*face, pixelSize);
        if (font && TTF_GlyphIsProvided32(font, Uint32(codepoint))) return face;
    }
    return nullptr;
}

}  // namespace engine
