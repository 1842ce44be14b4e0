#include "platform/charset_converter.h"

#include <iconv.h>
#include <locale.h>

#include <cerrno>
#include <utility>

namespace jetlist::platform {

namespace {

constexpr const char* kSourceCharset = "UTF-8";
constexpr std::string_view kTransliterate = "//TRANSLIT";
// The locale whose transliteration table drops the marks of Latin letters.
constexpr const char* kLetterLocale = "C.UTF-8";
// iconv_open's own failure value.
const iconv_t kNoHandle = reinterpret_cast<iconv_t>(-1);  // NOLINT(performance-no-int-to-ptr)

iconv_t to_iconv(void* handle) {
    return static_cast<iconv_t>(handle);
}

locale_t to_locale(void* locale) {
    return static_cast<locale_t>(locale);
}

// A name that already asks for a conversion mode would change what the converter does.
bool is_plain_name(std::string_view charset) {
    return !charset.empty() && charset.find('/') == std::string_view::npos;
}

// iconv's word for a set it does not know.
Unexpected<Failure> unknown_set(std::string_view charset) {
    return system_failure(Action::open, std::string(charset), EINVAL);
}

}  // namespace

Expected<CharsetConverter, Failure> CharsetConverter::open(std::string_view charset,
                                                           Missing missing) {
    if (!is_plain_name(charset)) return unknown_set(charset);
    std::string target(charset);
    if (missing != Missing::refuse) target += kTransliterate;
    locale_t locale = nullptr;
    if (missing == Missing::transliterate_letters) {
        locale = newlocale(LC_CTYPE_MASK, kLetterLocale, nullptr);
        if (locale == nullptr) return system_failure(Action::load, kLetterLocale, errno);
    }
    const iconv_t handle = iconv_open(target.c_str(), kSourceCharset);
    if (handle == kNoHandle) {
        const int error = errno;
        if (locale != nullptr) freelocale(locale);
        return system_failure(Action::open, std::string(charset), error);
    }
    return CharsetConverter(handle, locale);
}

CharsetConverter::CharsetConverter(CharsetConverter&& other) noexcept
    : handle_(std::exchange(other.handle_, kNoHandle)),
      locale_(std::exchange(other.locale_, nullptr)) {}

CharsetConverter& CharsetConverter::operator=(CharsetConverter&& other) noexcept {
    std::swap(handle_, other.handle_);
    std::swap(locale_, other.locale_);
    return *this;
}

CharsetConverter::~CharsetConverter() {
    if (to_iconv(handle_) != kNoHandle) iconv_close(to_iconv(handle_));
    if (locale_ != nullptr) freelocale(to_locale(locale_));
}

// glibc transliterates by the calling thread's locale: the converter's own applies for the
// conversion only.
bool CharsetConverter::convert(std::string_view utf8, std::string& out) {
    if (locale_ == nullptr) return convert_in_locale(utf8, out);
    const locale_t previous = uselocale(to_locale(locale_));
    const bool converted = convert_in_locale(utf8, out);
    uselocale(previous);
    return converted;
}

bool CharsetConverter::convert_in_locale(std::string_view utf8, std::string& out) {
    const iconv_t cd = to_iconv(handle_);
    iconv(cd, nullptr, nullptr, nullptr, nullptr);
    const std::size_t start = out.size();
    // A transliteration is a few bytes at most; the room grows when iconv asks for more.
    std::size_t room = utf8.size() * 2 + 16;
    char* in = const_cast<char*>(utf8.data());  // iconv's signature; it does not write there
    std::size_t in_left = utf8.size();
    std::size_t written = 0;
    for (;;) {
        out.resize(start + written + room);
        char* to = out.data() + start + written;
        std::size_t to_left = room;
        const std::size_t result = iconv(cd, &in, &in_left, &to, &to_left);
        written += room - to_left;
        if (result != static_cast<std::size_t>(-1)) {
            // The set may need closing bytes (a shift back to its start state).
            to_left = room = 16;
            out.resize(start + written + room);
            to = out.data() + start + written;
            if (iconv(cd, nullptr, nullptr, &to, &to_left) == static_cast<std::size_t>(-1)) {
                break;
            }
            written += room - to_left;
            out.resize(start + written);
            return true;
        }
        if (errno != E2BIG) break;
        room *= 2;
    }
    out.resize(start);
    return false;
}

Expected<SingleByteCharacters, Failure> single_byte_characters(std::string_view charset) {
    if (!is_plain_name(charset)) return unknown_set(charset);
    const iconv_t cd = iconv_open(kSourceCharset, std::string(charset).c_str());
    if (cd == kNoHandle) return system_failure(Action::open, std::string(charset), errno);
    SingleByteCharacters characters;
    for (std::size_t byte = 0; byte < characters.size(); ++byte) {
        char single = static_cast<char>(byte);
        std::array<char, 8> utf8{};
        char* in = &single;
        std::size_t in_left = 1;
        char* to = utf8.data();
        std::size_t to_left = utf8.size();
        iconv(cd, nullptr, nullptr, nullptr, nullptr);
        if (iconv(cd, &in, &in_left, &to, &to_left) != static_cast<std::size_t>(-1)) {
            characters.at(byte).assign(utf8.data(), utf8.size() - to_left);
        }
    }
    iconv_close(cd);
    return characters;
}

}  // namespace jetlist::platform
