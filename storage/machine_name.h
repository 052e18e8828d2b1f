#pragma once

#include <string>
#include <string_view>

namespace vimtally {

// A data folder kept on several machines by a sync tool carries each machine's backups and
// journals to the others; each machine keeps its own under a name of its own, so that none prunes,
// counts, completes or removes another's.
inline constexpr std::string_view machineNameFile = "machine-name";
inline constexpr std::size_t maxHostPart = 32;
inline constexpr std::size_t randomPartDigits = 8;

// This machine's name, fixed once chosen: made on first need as the reduced host name, '-' and 8
// random lowercase hex digits ("laptop-3f2a9c1b"), and kept in the user's state folder (file
// "machine-name", for the user alone), where later runs read it back; a kept name that is not one
// the program makes is replaced. Where no name can be kept or read there, the reduced host name
// alone, so that every call of a run still gives the same name.
std::string machineName();

// The short host name (up to its first '.') reduced to ASCII letters, digits and '-', at most
// maxHostPart of them; "machine" when nothing is left, or when what is left reads as a date, the
// name of a day folder of the backups' old layout.
std::string reducedHostName(std::string_view hostName);

// Whether text may be a machine's name: letters, digits and '-', not empty, no longer than a name
// the program makes, and no date.
bool isMachineName(std::string_view text);

} // namespace vimtally
