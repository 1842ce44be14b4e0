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

constexpr std::string_view kType0 =
    "<< /Type /Font /Subtype /Type0 /Encoding /Identity-H /BaseFont /";
constexpr std::string_view kDescendant = " /DescendantFonts [";
constexpr std::string_view kToUnicode = " 0 R] /ToUnicode ";
constexpr std::string_view kCidFont = "<< /Type /Font /Subtype /CIDFontType2 /BaseFont /";
constexpr std::string_view kCidSystem =
    " /CIDSystemInfo << /Registry (Adobe) /Ordering (Identity) /Supplement 0 >>"
    " /CIDToGIDMap /Identity /FontDescriptor ";
constexpr std::string_view kWidths = " 0 R /W [";
constexpr std::string_view kDescriptor = "<< /Type /FontDescriptor /FontName /";
constexpr std::string_view kFlags = " /Flags ";
constexpr std::string_view kBox = " /FontBBox [";
constexpr std::string_view kItalicAngle = "] /ItalicAngle ";
constexpr std::string_view kAscent = " /Ascent ";
constexpr std::string_view kDescent = " /Descent ";
constexpr std::string_view kCapHeight = " /CapHeight ";
// The stem width is required and used by no viewer that has the font itself.
constexpr std::string_view kStem = " /StemV 80";
constexpr std::string_view kFontFile = " /FontFile2 ";
constexpr std::string_view kReference = " 0 R";
constexpr std::string_view kDictionaryEnd = " >>";
constexpr std::string_view kReferenceEnd = " 0 R >>";
constexpr std::string_view kFontLength = "/Length1 ";
// Glyphs are shown by code, not by standard names; 1 adds fixed pitch.
constexpr int32_t kSymbolicFlag = 4;
constexpr int32_t kFixedPitchFlag = 1;
constexpr double kFixedOne = 65536.0;

constexpr std::string_view kCMapHead =
    "/CIDInit /ProcSet findresource begin\n12 dict begin\nbegincmap\n"
    "/CIDSystemInfo << /Registry (Adobe) /Ordering (UCS) /Supplement 0 >> def\n"
    "/CMapName /Adobe-Identity-UCS def\n/CMapType 2 def\n"
    "1 begincodespacerange\n<0000> <FFFF>\nendcodespacerange\n";
constexpr std::string_view kCMapChars = " beginbfchar\n";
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

// The widths of the glyphs, each run of consecutive indices as one list.
std::string widths(const PdfFont& font) {
    std::string out;
    uint32_t next = 0;
    bool open = false;
    for (const auto& [index, use] : font.glyphs) {
        if (!open || index != next) {
            if (open) out += "] ";
            append_integer(out, index);
            out += " [";
            open = true;
        } else {
            out += ' ';
        }
        append_integer(out, use.width);
        next = index + 1;
    }
    if (open) out += ']';
    return out;
}

std::string descriptor(FT_Face face, const std::string& name, int32_t font_file) {
    std::string out(kDescriptor);
    out += name;
    out += kFlags;
    append_integer(out, kSymbolicFlag | (FT_IS_FIXED_WIDTH(face) ? kFixedPitchFlag : 0));
    out += kBox;
    for (const long edge : {face->bbox.xMin, face->bbox.yMin, face->bbox.xMax, face->bbox.yMax}) {
        append_integer(out, thousandths(face, edge));
        out += ' ';
    }
    out += kItalicAngle;
    const auto* post = static_cast<const TT_Postscript*>(FT_Get_Sfnt_Table(face, FT_SFNT_POST));
    append_number(out, post == nullptr ? 0 : static_cast<double>(post->italicAngle) / kFixedOne);
    out += kAscent;
    append_integer(out, thousandths(face, face->ascender));
    out += kDescent;
    append_integer(out, thousandths(face, face->descender));
    out += kCapHeight;
    const auto* metrics = static_cast<const TT_OS2*>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const bool has_cap = metrics != nullptr && metrics->version >= 2 && metrics->sCapHeight > 0;
    append_integer(out, thousandths(face, has_cap ? metrics->sCapHeight : face->ascender));
    out += kStem;
    if (font_file != 0) {
        out += kFontFile;
        append_integer(out, font_file);
        out += kReference;
    }
    out += kDictionaryEnd;
    return out;
}

// The characters the glyphs read back as, in blocks of at most 100. The missing-glyph box
// stands for many: the text around it says which.
std::string to_unicode(const PdfFont& font) {
    std::string out(kCMapHead);
    std::size_t left = font.glyphs.size() - font.glyphs.count(0);
    std::size_t in_block = 0;
    for (const auto& [index, use] : font.glyphs) {
        if (index == 0) continue;
        if (in_block == 0) {
            append_integer(out, static_cast<int64_t>(std::min(left, kCMapBlock)));
            out += kCMapChars;
        }
        out += '<';
        append_hex_unit(out, index);
        out += "> <";
        append_hex_utf16(out, use.character);
        out += ">\n";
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

bool write_font(PdfFile& file, int32_t number, const PdfFont& font, FT_Face face) {
    // A font that cannot be subset is still described, not embedded: the document stays whole.
    const BlobPtr bytes = subset(font);
    const std::string name = subset_name(font, face);
    const int32_t cid_font = file.reserve();
    const int32_t to_unicode_map = file.reserve();
    const int32_t font_descriptor = file.reserve();
    const int32_t font_file = bytes ? file.reserve() : 0;

    std::string type0(kType0);
    type0 += name + std::string(kDescendant);
    append_integer(type0, cid_font);
    type0 += kToUnicode;
    append_integer(type0, to_unicode_map);
    type0 += kReferenceEnd;
    file.write_object(number, type0);

    std::string cid(kCidFont);
    cid += name + std::string(kCidSystem);
    append_integer(cid, font_descriptor);
    cid += kWidths;
    cid += widths(font) + "] >>";
    file.write_object(cid_font, cid);

    file.write_stream(to_unicode_map, "", to_unicode(font));
    file.write_object(font_descriptor, descriptor(face, name, font_file));
    if (!bytes) return false;
    unsigned int length = 0;
    const char* data = hb_blob_get_data(bytes.get(), &length);
    std::string entries(kFontLength);
    append_integer(entries, length);
    file.write_stream(font_file, entries, std::string_view(data, length));
    return true;
}

}  // namespace jetlist::printer
