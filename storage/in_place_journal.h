#pragma once

#include <string>
#include <string_view>
#include <sys/stat.h>
#include <vector>

namespace vimtally {

// A write in place is not atomic: a process killed in its middle leaves a file half new, half
// old. So the new text is first written whole to a journal and synced; then the file is written
// in place and synced, and only then is the journal removed. The next start completes every write
// whose journal is whole (completeInterruptedWrites), so that whenever the process dies, the file
// or its journal holds a whole version. A journal holds the path written, the file's device and
// inode, the text and a checksum over all of it, by which a journal cut short is told from a whole
// one.
//
// Journals of a data folder (the current directory) live in this machine's folder of its backups
// ("vimtally-backups/<machine name>", machineBackupFolder) where the program may make files there,
// else in the user's state folder ($XDG_STATE_HOME/vimtally, by default ~/.local/state/vimtally,
// made for the user alone), named after the data folder's and the file's device and inode.
class InPlaceJournal {
public:
    // Writes and syncs the journal of newText, about to be written in place over oldText in the
    // data folder's entry (the file st; name for messages). Where no journal can be kept (no place
    // may take one, or it has no room for the text), none is: recorded() is then false and the
    // write goes ahead as it would without. Throws "Stream write error (<name>)" when a journal was
    // begun but could not be written whole and synced; none is left then.
    InPlaceJournal(std::string_view entry, const struct stat& st, std::string_view oldText,
                   std::string_view newText, std::string_view name);
    InPlaceJournal(const InPlaceJournal&) = delete;
    InPlaceJournal& operator=(const InPlaceJournal&) = delete;
    // A journal not finished stays, for the next start to complete.
    ~InPlaceJournal() = default;

    bool recorded() const { return !path_.empty(); }

    // The file is written whole and synced: the journal goes.
    void finish();

private:
    std::string path_;
};

// The bytes of a journal, as the constructor writes them.
std::string journalBytes(std::string_view entry, const struct stat& st, std::string_view oldText,
                         std::string_view newText);

// At start-up, under the folder's lock and before the first data file is read: every write in
// place of this data folder that a killed program left with a whole journal is completed, and
// every journal cut short (its write in place never began) is removed, as is one whose file was
// replaced or removed since. Only the user's own journals are taken, and only one naming a data
// file; another machine's journals, in its own folder of the backups, are never read. A file
// written since the kill (an edit, a restored backup) is left as it is: the journal's text is kept
// beside the journal, and the message saying so is among those returned. Throws
// "The save of <name> was cut short and cannot be completed; ..." when a whole journal cannot be
// written to its file (or its file is now a link), leaving the journal for a later start.
std::vector<std::string> completeInterruptedWrites();

} // namespace vimtally
