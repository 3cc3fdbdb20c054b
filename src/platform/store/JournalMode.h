#pragma once

namespace hh {

// The statement that sets how the store's file keeps its journal, which differs by build.
// The desktop logs ahead (WAL): one sync per commit, and another program may read while the
// game writes. The browser's file system has no shared memory for that log, so there a
// rollback journal is written beside the file and deleted at each commit.
const char* JournalModeStatement();

}  // namespace hh
