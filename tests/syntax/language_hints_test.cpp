/*
 * Runs one function over a table of first lines: an interpreter line yields the program's name
 * without its directory, an editor's mode line the language it names, and a line with neither an
 * empty hint.
 */
#include "syntax/language_hints.h"

#include <gtest/gtest.h>

#include <string_view>

namespace jetlist::printer {
namespace {

TEST(LanguageHint, InterpretersAndModeLines) {
    // Options and assignments after env are passed over, so "env -S LANG=C ruby -w" gives "ruby".
    // Letter case is kept, as "C++" shows.
    struct Case {
        std::string_view first_line;
        std::string_view hint;
    } cases[] = {
        {"#!/bin/sh", "sh"},
        {"#! /bin/bash -e", "bash"},
        {"#!/usr/bin/perl -w", "perl"},
        {"#!/usr/bin/env python3", "python3"},
        {"#!/usr/bin/env -S LANG=C ruby -w", "ruby"},
        {"#!/usr/bin/env", ""},
        {"# -*- mode: python; coding: utf-8 -*-", "python"},
        {"/* -*- Mode: C++ -*- */", "C++"},
        {";; -*- lisp -*-", "lisp"},
        {"# -*- coding: utf-8 -*-", ""},
        {"# vim: set ft=ruby:", "ruby"},
        {"// vim: filetype=cpp sw=4", "cpp"},
        {"# vi: syntax=sh", "sh"},
        {"# vim: set sw=4 ts=4:", ""},
        {"# vim: set shift=2:", ""},  // "ft=" inside another setting is no file type
        {"an ordinary first line", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(language_hint(c.first_line), c.hint) << c.first_line;
    }
}

}  // namespace
}  // namespace jetlist::printer
