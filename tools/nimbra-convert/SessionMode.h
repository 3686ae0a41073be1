// nimbra-convert --session: the same photos through the application's session model, with its
// folder walk, scheduler, placement and session end, and no desktop around it.
#pragma once

#include <ostream>
#include <string>
#include <vector>

// Whether the arguments ask for the session mode ("--session" before any "--").
bool isSessionMode(const std::vector<std::string>& arguments);

// First settles whatever an earlier run left in flight (resolveUnfinishedWork). Then runs one
// session over the photos and folders of the command line and writes one line per
// item, in list order ("done <photo> -> <output> <originalBytes> <newBytes>",
// "skipped <photo>: <message>", "failed <photo>: <message>", "cancelled <photo>"), then the
// session report's plain text. Returns the exit status: 0, or 2 on a usage error. Needs a
// QCoreApplication.
int runSessionMode(const std::vector<std::string>& arguments, std::ostream& out,
                   std::ostream& errors);

std::string sessionUsageText(const std::string& programName);
