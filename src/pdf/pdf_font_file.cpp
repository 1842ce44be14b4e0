#include "pdf/pdf_font_file.h"

#include <hb-subset.h>
#include <hb.h>

#include FT_SFNT_NAMES_H
#include FT_TRUETYPE_TABLES_H

#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "pdf/pdf_strings.h"

namespace jetlist::printer {

namespace {

constexpr std::string_view kType0Format =
    "<< /Type /Font /Subtype /Type0 /Encoding /Identity-H /BaseFont /%s /DescendantFonts "
    "[%d 0 R] /ToUnicode %d 0 R >>";
// The widths are lists of runs of consecutive glyph indices.
constexpr std::string_view kCidFontFormat =
    "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /%s /CIDSystemInfo << /Registry (Adobe) "
    "/Ordering (Identity) /Supplement 0 >> /CIDToGIDMap /Identity /FontDescriptor %d 0 R "
    "/W [%s] >>";
// The stem width is required and used by no viewer that has the font itself; the font file
// entry is there when the font is embedded.
constexpr std::string_view kDescriptorFormat =
    "<< /Type /FontDescriptor /FontName /%s /Flags %d /FontBBox [%d %d %d %d ] /ItalicAngle %n "
    "/Ascent %d /Descent %d /CapHeight %d /StemV 80%s >>";
constexpr std::string_view kWidthRunFormat = "%d [%s]";
constexpr std::string_view kFontFileFormat = " /FontFile2 %d 0 R";
constexpr std::string_view kFontLengthFormat = "/Length1 %d";
constexpr std::string_view kNotSubsetReason = "its glyphs could not be subset";
// Glyphs are shown by code, not by standard names; 1 adds fixed pitch.
constexpr int32_t kSymbolicFlag = 4;
constexpr int32_t kFixedPitchFlag = 1;
constexpr double kFixedOne = 65536.0;

constexpr std::string_view kCMapHead =
    "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
    "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
    "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
constexpr std::string_view kCMapCharsFormat = "%d beginbfchar\n";
constexpr std::string_view kCMapCharFormat = "<%s> <%s>\n";
constexpr std::string_view kCMapCharsEnd = "endbfchar\n";
constexpr std::string_view kCMapTail =
    "endcmap\nCMapName currentdict /CMap defineresource pop\nend\nend\n";
// A CMap lists at most 100 characters in a block.
constexpr std::size_t kCMapBlock = 100;

// A subset's name begins with six capital letters that tell it from other subsets.
constexpr int kTagLetters = 6;
constexpr uint32_t kHashBasis = 2166136261U;
constexpr uint32_t kHashPrime = 16777619U;

struct BlobDeleter {
    void operator()(hb_blob_t* blob) const { hb_blob_destroy(blob); }
};
struct FaceDeleter {
    void operator()(hb_face_t* face) const { hb_face_destroy(face); }
};
struct InputDeleter {
    void operator()(hb_subset_input_t* input) const { hb_subset_input_destroy(input); }
};
using BlobPtr = std::unique_ptr<hb_blob_t, BlobDeleter>;
using HbFacePtr = std::unique_ptr<hb_face_t, FaceDeleter>;
using InputPtr = std::unique_ptr<hb_subset_input_t, InputDeleter>;

// The font file's bytes with only the glyphs used (and what they need), under their indices.
BlobPtr subset(const PdfFont& font) {
    const BlobPtr file(hb_blob_create_from_file_or_fail(font.file.c_str()));
    if (!file) return nullptr;
    const HbFacePtr face(hb_face_create(file.get(), static_cast<unsigned>(font.face_index)));
    const InputPtr input(hb_subset_input_create_or_fail());
    if (!input) return nullptr;
    hb_set_t* glyphs = hb_subset_input_glyph_set(input.get());
    hb_set_t* characters = hb_subset_input_unicode_set(input.get());
    for (const auto& [index, use] : font.glyphs) {
        hb_set_add(glyphs, index);
        if (index != 0) hb_set_add(characters, use.character);
    }
    hb_subset_input_set_flags(input.get(), HB_SUBSET_FLAGS_RETAIN_GIDS);
    const HbFacePtr subset(hb_subset_or_fail(face.get(), input.get()));
    if (!subset) return nullptr;
    BlobPtr bytes(hb_face_reference_blob(subset.get()));
    if (hb_blob_get_length(bytes.get()) == 0) return nullptr;
    return bytes;
}

// The subset's name: the letters from a hash of its glyphs, then the font's own name.
std::string subset_name(const PdfFont& font, FT_Face face) {
    uint32_t hash = kHashBasis;
    for (const auto& entry : font.glyphs) hash = (hash ^ entry.first) * kHashPrime;
    std::string name;
    for (int letter = 0; letter < kTagLetters; ++letter) {
        name += static_cast<char>('A' + hash % 26);
        hash /= 26;
    }
    name += '+';
    const char* own = FT_Get_Postscript_Name(face);
    name += own == nullptr ? "Font" : own;
    return name;
}

int32_t thousandths(FT_Face face, long units) {
    return static_cast<int32_t>(
        std::lround(static_cast<double>(units) * kThousandths / face->units_per_EM));
}

// Appends a run of widths, from the glyph index of its first, after the runs before it.
void append_run(std::string& out, uint32_t first, const std::string& run) {
    if (!out.empty()) out += ' ';
    append_pdf(out, kWidthRunFormat, {first, run});
}

// The widths of the glyphs, each run of consecutive indices as one list.
std::string widths(const PdfFont& font) {
    std::string out;
    std::string run;
    uint32_t first = 0;
    uint32_t next = 0;
    for (const auto& [index, use] : font.glyphs) {
        if (!run.empty() && index != next) {
            append_run(out, first, run);
            run.clear();
        }
        if (run.empty()) {
            first = index;
        } else {
            run += ' ';
        }
        append_integer(run, use.width);
        next = index + 1;
    }
    if (!run.empty()) append_run(out, first, run);
    return out;
}

std::string descriptor(FT_Face face, const std::string& name, int32_t font_file) {
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    const double italic_angle =
        post == nullptr ? 0 : static_cast<double>(post->italicAngle) / kFixedOne;
    const auto* metrics = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const bool has_cap = metrics != nullptr && metrics->version >= 2 && metrics->sCapHeight > 0;
    const std::string font_file_entry =
        font_file == 0 ? "" : pdf_format(kFontFileFormat, {font_file});
    return pdf_format(
        kDescriptorFormat,
        {name, kSymbolicFlag | (FT_IS_FIXED_WIDTH(face) ? kFixedPitchFlag : 0),
         thousandths(face, face->bbox.xMin), thousandths(face, face->bbox.yMin),
         thousandths(face, face->bbox.xMax), thousandths(face, face->bbox.yMax), italic_angle,
         thousandths(face, face->ascender), thousandths(face, face->descender),
         thousandths(face, has_cap ? metrics->sCapHeight : face->ascender), font_file_entry});
}

// The characters the glyphs read back as, in blocks of at most 100. The missing-glyph box
// stands for many: the text around it says which.
std::string to_unicode(const PdfFont& font) {
    std::string out(kCMapHead);
    std::size_t left = font.glyphs.size() - font.glyphs.count(0);
    std::size_t in_block = 0;
    std::string code;
    std::string character;
    for (const auto& [index, use] : font.glyphs) {
        if (index == 0) continue;
        if (in_block == 0) append_pdf(out, kCMapCharsFormat, {std::min(left, kCMapBlock)});
        code.clear();
        append_hex_unit(code, index);
        character.clear();
        append_hex_utf16(character, use.character);
        append_pdf(out, kCMapCharFormat, {code, character});
        --left;
        if (++in_block == kCMapBlock || left == 0) {
            out += kCMapCharsEnd;
            in_block = 0;
        }
    }
    out += kCMapTail;
    return out;
}

}  // namespace

platform::Outcome write_font(PdfFile& file, int32_t number, const PdfFont& font, FT_Face face) {
    // A font that cannot be subset is still described, not embedded: the document stays whole.
    const BlobPtr bytes = subset(font);
    const std::string name = subset_name(font, face);
    const int32_t cid_font = file.reserve();
    const int32_t to_unicode_map = file.reserve();
    const int32_t font_descriptor = file.reserve();
    const int32_t font_file = bytes ? file.reserve() : 0;

    file.write_object(number, pdf_format(kType0Format, {name, cid_font, to_unicode_map}));
    file.write_object(cid_font, pdf_format(kCidFontFormat, {name, font_descriptor, widths(font)}));

    file.write_stream(to_unicode_map, "", to_unicode(font));
    file.write_object(font_descriptor, descriptor(face, name, font_file));
    if (!bytes) {
        return platform::failure(platform::Action::write, font.file, std::string(kNotSubsetReason));
    }
    unsigned int length = 0;
    const char* data = hb_blob_get_data(bytes.get(), &length);
    file.write_stream(font_file, pdf_format(kFontLengthFormat, {length}),
                      std::string_view(data, length));
    return platform::Done{};
}

}  // namespace jetlist::printer
