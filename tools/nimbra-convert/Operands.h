// The photos and folders named on the command line and, for "-", on standard input.
#pragma once

#include <QStringList>
#include <istream>
#include <string>
#include <vector>

struct Operands {
  QStringList paths;      // absolute, in the order given: files of a kind Nimbra reads, and folders
  QStringList missing;    // names of nothing on disk ("" for an empty name)
  QStringList notPhotos;  // files named outright whose kind Nimbra does not read
};

// Relative names are taken from the current folder. "-" stands for the names that `input`
// holds, one a line or, with `nullSeparated`, each ended by a NUL character; empty names are
// left out, and every other byte (blanks, quotes, line breaks between NULs) is part of a name.
Operands readOperands(const std::vector<std::string>& operands, bool nullSeparated,
                      std::istream& input);
