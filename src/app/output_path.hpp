#pragma once
// Files a run writes at its end (a result board, a screenshot) are checked before it starts,
// so that a wrong path fails at once instead of after the whole race.
#include <string>

namespace tarmac::app {

// Empty when `path` can be written now; otherwise why not ("No such file or directory").
// Opens the file for writing without changing it, and removes it again if it was not there.
std::string outputPathProblem(const std::string& path);

}  // namespace tarmac::app
