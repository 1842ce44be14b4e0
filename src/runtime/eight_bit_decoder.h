#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "platform/charset_converter.h"
#include "runtime/text_conversion.h"

namespace jetlist::runtime {

// Turns the text of a single-byte character set into UTF-8. A byte the set does not define,
// and a C1 control, becomes "?": neither prints as anything.
class EightBitDecoder final : public TextConversion {
  public:
    // Fails when the character set is unknown.
    static platform::Expected<EightBitDecoder, platform::Failure> open(std::string_view charset);

    void convert(std::string_view piece, std::string& out) override;
    void finish(std::string& /*out*/) override {}
    [[nodiscard]] bool has_pending() const override { return false; }
    [[nodiscard]] bool keeps_ascii() const override { return keeps_ascii_; }

  private:
    EightBitDecoder(platform::SingleByteCharacters characters, bool keeps_ascii)
        : characters_(std::move(characters)), keeps_ascii_(keeps_ascii) {}

    platform::SingleByteCharacters characters_;
    bool keeps_ascii_;
};

}  // namespace jetlist::runtime
