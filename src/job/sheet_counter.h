#pragma once

#include <cstdint>
#include <string_view>

#include "listing/page_writer.h"

namespace jetlist {

// A page writer that passes everything on to another and counts the sheets the job fills:
// a one-up page is a sheet, and so are a shared sheet's pages, or a file's last ones. Only a
// run that tells its terminal the count puts it in the way of every line.
class SheetCounter final : public printer::PageWriter {
  public:
    explicit SheetCounter(printer::PageWriter& writer) : writer_(writer) {}

    [[nodiscard]] platform::Outcome begin_job() override { return writer_.begin_job(); }
    [[nodiscard]] platform::Outcome end_job() override { return writer_.end_job(); }
    printer::FileText begin_file(std::string_view name, TextEncoding encoding,
                                 printer::ListingKind kind) override {
        return writer_.begin_file(name, encoding, kind);
    }
    [[nodiscard]] printer::FileText text_form(TextEncoding encoding) const override {
        return writer_.text_form(encoding);
    }
    void write(std::string_view text) override { writer_.write(text); }
    void write_line(std::string_view prefix, std::string_view text) override {
        writer_.write_line(prefix, text);
    }
    void emphasise(const printer::Emphasis& emphasis) override { writer_.emphasise(emphasis); }
    void turn_page(printer::PageTurn turn) override;
    void end_file(printer::PageTurn turn) override;

    int64_t sheets() const { return sheets_; }

  private:
    printer::PageWriter& writer_;
    int64_t sheets_ = 0;
};

}  // namespace jetlist
