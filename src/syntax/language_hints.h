#pragma once

#include <string_view>

namespace jetlist::printer {

// What a file's first line says about its language, as the word it uses (empty when it says
// nothing): the interpreter of a "#!" line ("#!/usr/bin/env python3" gives "python3"), or the
// mode of an Emacs or Vim mode line ("-*- mode: python -*-", "vim: set ft=ruby:").
std::string_view language_hint(std::string_view first_line);

}  // namespace jetlist::printer
