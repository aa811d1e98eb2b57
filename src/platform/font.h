// The Noto font faces and their fallback chain. No single Noto font covers every character a
// game line may hold (the Thai font has no Latin digits or colon; the CJK font's Latin differs
// from the Latin font's), so each character is drawn from the first face of the chain that has
// it. Faces are found at run time from a list of known install folders.
#pragma once

#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

struct _TTF_Font;

namespace engine {

enum class FontStyle { Normal = 0, Bold = 1 };

struct FontFace {
    std::string name;  // "NotoSans", "NotoSansThai", "NotoSansCJK-SC", ...
    std::filesystem::path file;
    long index = 0;  // face inside a collection (.ttc)
    FontStyle style = FontStyle::Normal;
};

class FontLibrary {
public:
    // The process-wide library; finds the faces on first use and logs once if none is found.
    static FontLibrary& Get();
    // Folders searched for the faces, in order (tests point it at a folder of their own).
    static std::vector<std::filesystem::path> DefaultFolders();
    explicit FontLibrary(std::vector<std::filesystem::path> folders);
    ~FontLibrary();
    FontLibrary(const FontLibrary&) = delete;
    FontLibrary& operator=(const FontLibrary&) = delete;

    bool available() const { return !faces_.empty(); }
    // The faces to try for a text, in order. `language` picks the CJK variant: "ja", "ko",
    // "zh-Hans"/"zhcn", "zh-Hant"/"zhtw" (also the English names); anything else Latin first.
    std::vector<const FontFace*> Chain(FontStyle style, std::string_view language) const;
    // The first face of `chain` that has `codepoint`, or nullptr.
    const FontFace* FaceFor(const std::vector<const FontFace*>& chain, char32_t codepoint,
                            int pixelSize);
    // An open font for a face at a pixel size (kept open until the library goes away).
    _TTF_Font* Open(const FontFace& face, int pixelSize);
    const std::vector<FontFace>& faces() const { return faces_; }

    // The default CJK variant when a text names no language (set from the game language).
    void SetDefaultLanguage(std::string language) { defaultLanguage_ = std::move(language); }
    const std::string& defaultLanguage() const { return defaultLanguage_; }

private:
    std::vector<FontFace> faces_;
    std::map<std::pair<const FontFace*, int>, _TTF_Font*> open_;
    std::string defaultLanguage_;
    bool ttfReady_ = false;
};

}  // namespace engine
