/*
 * Each function builds a new string from its arguments and keeps no state, so the views need to
 * live only for the call. Integer text and URLs go through quoted, which limits their length; file
 * names, folders and problem texts go in whole. The sentences end without a full stop. Views are
 * copied into strings before joining because operator+ does not take a string_view before C++26.
 */
#include "record/messages.h"

namespace vimtally::messages {

namespace {

std::string quoted(std::string_view text) {
    // A text of exactly maxQuotedBytes is given whole. One byte more and it is cut to 4095 bytes
    // plus three dots, 4098 in all; the limit counts bytes, not characters.
    if (text.size() <= maxQuotedBytes)
        return std::string(text);
    return std::string(text.substr(0, maxQuotedBytes)) + "...";
}

} // namespace

std::string cannotOpenFile(std::string_view fileName) {
    return "Cannot open file " + std::string(fileName);
}

std::string cannotCreateFile(std::string_view fileName) {
    return "Cannot create file " + std::string(fileName);
}

std::string streamWriteError(std::string_view fileName) {
    return "Stream write error (" + std::string(fileName) + ")";
}

std::string cannotCompleteSave(std::string_view fileName, std::string_view keptIn) {
    return "The save of " + std::string(fileName) +
           " was cut short and cannot be completed; the text it was saving is kept in " +
           std::string(keptIn);
}

std::string changedAfterCutShortSave(std::string_view fileName, std::string_view keptIn) {
    return std::string(fileName) +
           " was changed by another program after Vimtally's save of it was cut short; that "
           "version is left as it is, and the text the save was writing is kept in " +
           std::string(keptIn);
}

std::string linkNotFollowed(std::string_view fileName) {
    return std::string(fileName) +
           " is a link another user may have put in this folder; Vimtally does not follow it";
}

std::string rootInOthersFolder(std::string_view owner) {
    return "Vimtally will not run as root in a folder that belongs to another user (" +
           std::string(owner) + "); start it as that user";
}

// The index is signed, so a negative one shows as it is: -1 gives "(-1)".
std::string listIndexOutOfBounds(long long index) {
    return "List index out of bounds (" + std::to_string(index) + ")";
}

// The count is wider than the maximum, so a count too large for an int still prints as it was
// found.
std::string tooManySheetRows(std::string_view fileName, long long count, int max) {
    return "Sheet file " + std::string(fileName) + " has too many rows (" + std::to_string(count) +
           "; at most " + std::to_string(max) + ")";
}

std::string tooManySheetColumns(std::string_view fileName, long long count, int max) {
    return "Sheet file " + std::string(fileName) + " has too many columns (" +
           std::to_string(count) + "; at most " + std::to_string(max) + ")";
}

std::string notAValidInteger(std::string_view text) {
    // Built from a string, not from a literal plus a temporary: GCC 12 warns (-Wrestrict) of an
    // overlap that cannot happen in the latter.
    std::string message(1, '\'');
    // Only the text is limited; the quote marks and the words after it come on top, so the message
    // always ends in full.
    message += quoted(text);
    message += "' is not a valid integer value";
    return message;
}

// The bound is text and goes in as given, so the caller supplies the unit; tooManyLines takes a
// plain number instead.
std::string fileTooLarge(std::string_view fileName, std::string_view bound) {
    return "File " + std::string(fileName) + " is too large (over " + std::string(bound) + ")";
}

std::string tooManyLines(std::string_view fileName, long long bound) {
    return "File " + std::string(fileName) + " has too many lines (over " + std::to_string(bound) +
           ")";
}

std::string changedOutsideKept(std::string_view fileName, std::string_view keptAs) {
    return std::string(fileName) +
           " was changed by another program while Vimtally was open; that version is kept as " +
           std::string(keptAs);
}

// The problem lands in brackets in the middle of the sentence, so it should read as a phrase
// without a full stop.
std::string changedOutsideNotKept(std::string_view fileName, std::string_view problem) {
    return std::string(fileName) +
           " was changed by another program while Vimtally was open, and that version could not "
           "be kept (" +
           std::string(problem) +
           "), so it is left as it is and this session's changes to it "
           "are not saved";
}

std::string removedOutside(std::string_view fileName) {
    return std::string(fileName) +
           " was removed by another program while Vimtally was open; it is written again";
}

std::string cannotAccessUrl(std::string_view url) {
    // The cut happens inside the quote marks, so a long URL still gets its closing one.
    return "Can't access URL \"" + quoted(url) + "\"";
}

std::string protocolNotRecognised(std::string_view url) {
    return "Protocol not recognised for URL \"" + quoted(url) + "\"";
}

std::string backupNotKept(const std::vector<std::string>& problems) {
    std::string text = "Today's backup of the files could not be kept";
    // With no problems listed the sentence stands alone, without an empty pair of brackets.
    if (problems.empty())
        return text;
    text += " (";
    // Two problems a and b give "(a; b)". The brackets around the choice of separator matter: +
    // binds tighter than ?:, so without them each problem after the first would be left out.
    for (std::size_t i = 0; i < problems.size(); ++i)
        text += (i > 0 ? "; " : "") + problems[i];
    return text + ")";
}

std::string backupsGivenUp(std::string_view dayFolder) {
    return "Backups in " + std::string(dayFolder) +
           " were given up to make room for saving the files";
}

} // namespace vimtally::messages
