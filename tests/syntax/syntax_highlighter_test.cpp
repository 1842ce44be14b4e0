/*
 * Loads the language definitions for each test, asks them for a highlighter by word, file name or
 * first line, and compares what it marks with the expected text and kinds. The fixture turns byte
 * spans into pieces of text, so most expectations read like the source they describe. One
 * highlighter takes the lines of a file in order, because an open comment or string carries over
 * to the next line. Text without a kind has no span, so it is simply absent from the expected
 * lists.
 */
#include "syntax/syntax_highlighter.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "runtime/failure_text.h"

namespace jetlist::printer {

// A span as the text it covers, so that a failure reads.
struct Piece {
    std::string text;
    TextKind kind;
    // Memberwise equality is what lets EXPECT_EQ compare whole nested vectors of pieces.
    bool operator==(const Piece&) const = default;
};

// Has to stay in the namespace of Piece, outside the unnamed one below: argument-dependent lookup
// from GoogleTest would not find it there, and failures would print raw bytes. The kind shows as
// its number.
std::ostream& operator<<(std::ostream& out, const Piece& piece) {
    return out << '{' << piece.text << ' ' << static_cast<int>(piece.kind) << '}';
}

namespace {

using K = TextKind;
using Lines = std::vector<std::vector<Piece>>;

class SyntaxHighlighterTest : public ::testing::Test {
  protected:
    // A fatal failure here keeps the test body from running, so tests may use languages_ without
    // checking it. The result is moved from only once it is known to hold a value.
    void SetUp() override {
        SyntaxLanguages::Loaded loaded = SyntaxLanguages::load();
        ASSERT_TRUE(loaded) << runtime::failure_text(loaded.error());
        languages_ = std::move(*loaded);
    }

    // The pieces of every line, the highlighter going from one line to the next.
    static Lines pieces(SyntaxHighlighter& highlighter, const std::vector<std::string>& lines) {
        Lines all;
        std::vector<KindSpan> spans;
        for (const std::string& line : lines) {
            // highlight_line appends to the vector, so spans left from the line before would be
            // cut out of the wrong text.
            spans.clear();
            highlighter.highlight_line(line, spans);
            // Added before any span is seen, so a line without kinds still has an empty entry and
            // the result keeps one entry per input line.
            std::vector<Piece>& pieces = all.emplace_back();
            std::size_t end = 0;
            for (const KindSpan& span : spans) {
                EXPECT_GE(span.offset, end) << line;  // in order, none overlapping
                EXPECT_LE(span.offset + span.length, line.size()) << line;
                EXPECT_GT(span.length, 0U) << line;
                EXPECT_NE(span.kind, K::plain) << line;
                end = span.offset + span.length;
                // The checks above record a failure but do not stop the loop. substr shortens a
                // length that runs past the line, but throws for an offset beyond its end.
                pieces.push_back({line.substr(span.offset, span.length), span.kind});
            }
        }
        return all;
    }

    // Chooses the highlighter as for a real file, from the word if there is one, the path and the
    // first line, then runs every line through it.
    Lines pieces_for(std::optional<std::string_view> language, std::string_view path,
                     const std::vector<std::string>& lines) {
        const auto highlighter =
            languages_->for_file(language, path, lines.empty() ? "" : lines.front());
        // ASSERT_NE needs a function returning void, so the failure is recorded and an empty
        // result returned instead of using the null pointer.
        EXPECT_NE(highlighter, nullptr) << path;
        if (highlighter == nullptr) return {};
        return pieces(*highlighter, lines);
    }

    // GoogleTest builds a new fixture for each test, so no test sees languages another one loaded.
    std::unique_ptr<SyntaxLanguages> languages_;
};

// Keywords inside strings and comments must not be marked. The comment opened on the fourth line
// runs on into the fifth, and "if" gets its own kind again only after the closing mark.
TEST_F(SyntaxHighlighterTest, CKinds) {
    EXPECT_EQ(pieces_for(std::nullopt, "main.c",
                         {
                             "#include <stdio.h>",
                             "int f(void) { return 0x1F; } // int return",
                             "char* s = \"int /* x */\\n\";",
                             "x = 1.5; /* open int",
                             "still return */ if (x) {}",
                         }),
              (Lines{
                  {{"#include <stdio.h>", K::preprocessor}},
                  {{"int", K::type},
                   {"void", K::type},
                   {"return", K::control_flow},
                   {"0x1F", K::number},
                   {"// int return", K::comment}},
                  {{"char", K::type}, {"\"int /* x */\\n\"", K::string}},
                  {{"1.5", K::number}, {"/* open int", K::comment}},
                  {{"still return */", K::comment}, {"if", K::control_flow}},
              }));
}

// The triple-quoted string spans two lines, so "return" in the last one belongs to the string. In
// the second line "from" and "import" are separate pieces, with the plain " os " between them.
TEST_F(SyntaxHighlighterTest, PythonKinds) {
    EXPECT_EQ(pieces_for(std::nullopt, "tool.py",
                         {
                             "import os  # if def",
                             "from os import path",
                             "def f(x):",
                             "    if x: return 'def' + \"if\"",
                             "    s = '''open",
                             "return'''",
                         }),
              (Lines{
                  {{"import", K::import_word}, {"# if def", K::comment}},
                  {{"from", K::import_word}, {"import", K::import_word}},
                  {{"def", K::keyword}},
                  {{"if", K::control_flow},
                   {"return", K::control_flow},
                   {"'def'", K::string},
                   {"\"if\"", K::string}},
                  {{"'''open", K::string}},
                  {{"return'''", K::string}},
              }));
}

TEST_F(SyntaxHighlighterTest, LanguageByFirstLine) {
    // The shell's definition counts ";" among its keywords.
    const std::vector<std::string> shell = {"#!/bin/sh", "if true; then exit 1; fi # done"};
    const Lines shell_pieces = {
        {{"#!/bin/sh", K::comment}},
        {{"if", K::control_flow},
         {";", K::keyword},
         {"then", K::control_flow},
         {";", K::keyword},
         {"fi", K::control_flow},
         {"# done", K::comment}},
    };
    // Neither "install" nor "-" has an extension to go by, so the interpreter line decides.
    // "true", "exit" and "1" are plain and missing from the pieces.
    EXPECT_EQ(pieces_for(std::nullopt, "install", shell), shell_pieces);
    EXPECT_EQ(pieces_for(std::nullopt, "-", shell), shell_pieces);

    const Lines python_pieces = {{{"# -*- mode: python -*-", K::comment}},
                                 {{"def", K::keyword}, {"pass", K::control_flow}}};
    // Here an editor's mode line makes the choice, and below it an interpreter reached through
    // env; the code after both is marked alike.
    EXPECT_EQ(pieces_for(std::nullopt, "build", {"# -*- mode: python -*-", "def f(): pass"}),
              python_pieces);
    EXPECT_EQ(pieces_for(std::nullopt, "tool", {"#!/usr/bin/env python3", "def f(): pass"}),
              (Lines{{{"#!/usr/bin/env python3", K::comment}},
                     {{"def", K::keyword}, {"pass", K::control_flow}}}));
}

TEST_F(SyntaxHighlighterTest, TheFileNameComesBeforeTheFirstLine) {
    // C reads "#" as a preprocessor line; as a shell script "fi" would be control flow.
    EXPECT_EQ(pieces_for(std::nullopt, "x.c", {"#!/bin/sh", "fi;"}),
              (Lines{{{"#", K::preprocessor}}, {}}));
}

TEST_F(SyntaxHighlighterTest, LanguageByTheWordAUserTypes) {
    // Each row pairs a word with a line whose kinds tell its language from others. The rows cover
    // names in either case, such as "c" and "C", and other words for a language, such as "py" and
    // "python3".
    struct Case {
        std::string_view word;
        std::string line;
        std::vector<Piece> pieces;
    } cases[] = {
        {"c", "return x; // y", {{"return", K::control_flow}, {"// y", K::comment}}},
        {"C", "return x; // y", {{"return", K::control_flow}, {"// y", K::comment}}},
        {"C++", "bool b = nullptr;", {{"bool", K::type}, {"nullptr", K::keyword}}},
        {"cpp", "bool b = nullptr;", {{"bool", K::type}, {"nullptr", K::keyword}}},
        // C++ files "static" and "const" apart from the types, C++ and C the file an #include
        // names as an import.
        {"C++", "static const int x;", {{"static", K::type}, {"const", K::type}, {"int", K::type}}},
        {"c", "#include <a.h>", {{"#include <a.h>", K::preprocessor}}},
        {"c++", "#include <a>", {{"#include <a>", K::preprocessor}}},
        {"python", "def f(): pass", {{"def", K::keyword}, {"pass", K::control_flow}}},
        {"Python", "def f(): pass", {{"def", K::keyword}, {"pass", K::control_flow}}},
        {"py", "def f(): pass", {{"def", K::keyword}, {"pass", K::control_flow}}},
        {"python3", "def f(): pass", {{"def", K::keyword}, {"pass", K::control_flow}}},
        {"sh", "fi # x", {{"fi", K::control_flow}, {"# x", K::comment}}},
        {"BASH", "fi # x", {{"fi", K::control_flow}, {"# x", K::comment}}},
        {"js", "var x = 'y';", {{"var", K::keyword}, {"'y'", K::string}}},
        {"node", "var x = 'y';", {{"var", K::keyword}, {"'y'", K::string}}},
    };
    for (const Case& c : cases) {
        // The word wins over the file's name and its first line.
        const auto highlighter = languages_->for_file(c.word, "notes.diff", "#!/usr/bin/perl");
        // Fatal, since the next line dereferences the pointer. Each row gets a new highlighter, so
        // no open state passes from one row to the next.
        ASSERT_NE(highlighter, nullptr) << c.word;
        EXPECT_EQ(pieces(*highlighter, {c.line}), Lines{c.pieces}) << c.word;
    }
}

// Null is the answer for an undecided file, not an error. An ordinary sentence, a mode line that
// sets only the indent and an unknown interpreter all leave the file without a language.
TEST_F(SyntaxHighlighterTest, NoLanguageGivesNothing) {
    EXPECT_EQ(languages_->for_file(std::nullopt, "notes.txt", "Some notes for today."), nullptr);
    EXPECT_EQ(languages_->for_file(std::nullopt, "notes.txt", ""), nullptr);
    EXPECT_EQ(languages_->for_file(std::nullopt, "README", "# vim: set sw=4:"), nullptr);
    EXPECT_EQ(languages_->for_file(std::nullopt, "x", "#!/opt/bin/nosuchshell"), nullptr);
    // A word that names no language gives nothing, whatever the file is.
    EXPECT_EQ(languages_->for_file("nosuchlanguage", "main.c", ""), nullptr);
    EXPECT_EQ(languages_->for_file("", "main.c", ""), nullptr);
    // The same word is kept out of the list of names, as the last test checks.
    EXPECT_EQ(languages_->for_file("none", "main.c", ""), nullptr);
}

// The word "diff" chooses the language here, as the path says nothing. Context, removed and added
// lines each give an empty entry, while the three header lines are one keyword piece from end to
// end.
TEST_F(SyntaxHighlighterTest, DiffKeepsItsLinesPlainAndItsHeadersBold) {
    EXPECT_EQ(pieces_for("diff", "change",
                         {"--- a/x.c", "+++ b/x.c", "@@ -1 +1 @@", " int x;", "-old", "+new"}),
              (Lines{{{"--- a/x.c", K::keyword}},
                     {{"+++ b/x.c", K::keyword}},
                     {{"@@ -1 +1 @@", K::keyword}},
                     {},
                     {},
                     {}}));
}

TEST_F(SyntaxHighlighterTest, OffsetsAreUtf8Bytes) {
    // é is two bytes, € three, the emoji four (two UTF-16 units).
    const std::string line =
        "/* \xC3\xA9\xE2\x82\xAC\xF0\x9F\x98\x80 */ int s = \"\xF0\x9F\x98\x80\";";
    const auto highlighter = languages_->for_file("c", "", "");
    ASSERT_NE(highlighter, nullptr);
    std::vector<KindSpan> spans = {{99, 1, K::number}};  // what the caller had stays first
    highlighter->highlight_line(line, spans);
    // The comment is 3 + 2 + 3 + 4 + 3 = 15 bytes, so "int" starts at 16 after a space. The string
    // starts at 24 and takes 6 bytes, two quotes and a four-byte emoji. Counted in UTF-16 units
    // the comment would be only 10 long.
    EXPECT_EQ(spans,
              (std::vector<KindSpan>{
                  {99, 1, K::number}, {0, 15, K::comment}, {16, 3, K::type}, {24, 6, K::string}}));
}

TEST_F(SyntaxHighlighterTest, BytesThatAreNotUtf8AreNoHarm) {
    // Covers bytes that never occur in UTF-8, cut-off sequences, lone continuation bytes, an
    // encoded surrogate and a code point above U+10FFFF. The last line needs its explicit length
    // of 6, or the string would end at the first zero byte.
    const std::vector<std::string> lines = {
        "\xFF\xFE int \xC3 return \xF0\x9F",
        "\"\x80\xBF\" /* \xED\xA0\x80",
        "\xF4\x90\x80\x80 */ int",
        std::string("\0\0 int", 6),
    };
    // Pieces hold the original bytes, so a bad byte that shifted later offsets would show here.
    // The comment still carries over from the second line to the third.
    EXPECT_EQ(pieces_for("c", "", lines),
              (Lines{{{"int", K::type}, {"return", K::control_flow}},
                     {{"\"\x80\xBF\"", K::string}, {"/* \xED\xA0\x80", K::comment}},
                     {{"\xF4\x90\x80\x80 */", K::comment}, {"int", K::type}},
                     {{"int", K::type}}}));
}

TEST_F(SyntaxHighlighterTest, NamesForTheManual) {
    const std::vector<std::string> names = languages_->names();
    EXPECT_GT(names.size(), 100U);
    for (const std::string_view name : {"C", "C++", "Python", "Bash", "Diff", "Makefile"}) {
        EXPECT_NE(std::find(names.begin(), names.end(), name), names.end()) << name;
    }
    EXPECT_EQ(std::find(names.begin(), names.end(), "None"), names.end());
    // adjacent_find compares neighbours, so it catches a repeated name where the two stand side by
    // side, as they do in a sorted list.
    EXPECT_EQ(std::adjacent_find(names.begin(), names.end()), names.end());
}

}  // namespace
}  // namespace jetlist::printer
