#pragma once

#include "record/text_lines.h"

#include <QString>

namespace vimtally {

// The bytes of an edited list: the lines that were loaded, and the editor's text (its raw
// document text, whose blocks are separated by U+2029; '\n' and U+2028 break lines too).
//
// The bytes read are the bytes written: a typed line whose text is that of a loaded line the user
// did not touch gets that line's bytes back, whatever its encoding. The k-th typed line showing a
// given text takes the k-th loaded line showing it, so order is kept and moving, adding or
// deleting other lines changes nothing. A new or changed line is stored in Latin-1 when the list
// is a Latin-1 list (more of its lines are Latin-1 than UTF-8 beyond ASCII) and every character
// fits, and in UTF-8 otherwise: a character Latin-1 cannot hold (such as the euro sign) makes its
// whole line UTF-8, since a line shows in one decoding or the other, never both.
TextLines typedLineBytes(const TextLines& loaded, const QString& documentText);

} // namespace vimtally
