#pragma once
// The game's two font families and their fallbacks, mapped to free fonts from
// Debian packages; the same files are copied into the asset folder.
#include <string>
#include <vector>

namespace gen {

struct FontFile {
    std::string family;     // "PrintBold", "CoolveticaRg-Regular", "system"
    std::string file;       // name under "fonts/" in the asset folder
    int index = 0;          // face in a collection
    std::string languages;  // comma-separated codes it serves; empty: every language
    std::string package;    // the Debian package it comes from
    std::vector<std::string> sources;  // where the package installs it
};

// Every family's faces in the order to try them: the first entry without
// languages is the family's own face, the others are fallbacks.
const std::vector<FontFile>& fontFiles();
// The installed path of a font file, or empty.
std::string installedPath(const FontFile& font);

// Copies the fonts and their licences into <dir>/fonts and writes fonts.txt.
void writeFonts(const std::string& assetDir);

}  // namespace gen
