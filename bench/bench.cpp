// prx448_bench: times the load, save, edit, paint, find, replace and Bad values paths of
// the program on generated data files of several sizes and prints a table of
// medians, each also as a ratio to reading the same file and counting its
// lines, and the resident memory.
//
//   prx448_bench [--sizes 10000,100000,1000000] [--runs 5] [--data DIR]
//                [--verdict-rows 10000000]
//
// Each size runs in a fresh child process, so that its memory figures are its
// own. Data files missing from DIR are generated there. A last child times
// the bad-cell navigation and the count line on a grid of --verdict-rows
// rows (0: not at all) whose only bad cell is its last one, then the
// bad-rows view on the same grid with every other row bad.
//
// The runs are scenes rather than separate cases: each command works on the
// state the one before it left (a loaded grid, an open dialog, a narrowed
// view), a child's memory peaks are read between its commands, and every
// figure is set against a yardstick taken in the same child. So the
// repetitions and medians are the few lines of BenchRun, not a framework's.

#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "bench_table.h"
#include "datagen.h"
#include "size_run.h"
#include "system_figures.h"
#include "verdict_run.h"

namespace {

struct Options {
  std::vector<long long> sizes = {10000, 100000, 1000000};
  int runs = 5;
  long long verdictRows = 10000000;
  std::string dir;
};

std::vector<long long> ParseSizes(const char* p) {
  std::vector<long long> sizes;
  while (*p) {
    char* end;
    sizes.push_back(std::strtoll(p, &end, 10));
    p = *end == ',' ? end + 1 : end;
    if (end == p && *p) break;
  }
  return sizes;
}

// False, with the usage said, for an argument it does not know.
bool ParseOptions(int argc, char** argv, Options& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--sizes" && i + 1 < argc) {
      options.sizes = ParseSizes(argv[++i]);
    } else if (arg == "--runs" && i + 1 < argc) {
      options.runs = std::max(1, std::atoi(argv[++i]));
    } else if (arg == "--data" && i + 1 < argc) {
      options.dir = argv[++i];
    } else if (arg == "--verdict-rows" && i + 1 < argc) {
      options.verdictRows = std::clamp<long long>(std::atoll(argv[++i]), 0, 2000000000);
    } else {
      std::fprintf(stderr, "usage: %s [--sizes N,N,...] [--runs N] [--data DIR] [--verdict-rows N]\n", argv[0]);
      return false;
    }
  }
  return true;
}

// Runs this program with childArgs in a child process and gathers the
// "key value" lines it prints.
bool RunChildProcess(const char* self, const std::vector<std::string>& childArgs, ChildFigures& result) {
  int pipeFds[2];
  if (::pipe(pipeFds) != 0) return false;
  const pid_t pid = ::fork();
  if (pid < 0) return false;
  if (pid == 0) {
    ::dup2(pipeFds[1], STDOUT_FILENO);
    ::close(pipeFds[0]);
    ::close(pipeFds[1]);
    std::vector<char*> args{const_cast<char*>(self)};
    for (const std::string& a : childArgs) args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    ::execv(self, args.data());
    std::_Exit(127);
  }
  ::close(pipeFds[1]);
  std::FILE* in = ::fdopen(pipeFds[0], "r");
  char line[512];
  while (in && std::fgets(line, sizeof line, in)) {
    char key[256];
    double value;
    if (std::sscanf(line, "%255s %lf", key, &value) == 2) result.values[key] = value;
  }
  if (in) std::fclose(in);
  int status = 0;
  ::waitpid(pid, &status, 0);
  result.values.try_emplace("lines", 0);
  return WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// The data files' directory made absolute, or a fresh one (ownDir) when
// none was given; false when it does not exist.
bool PrepareDataDir(std::string& dir, bool& ownDir) {
  ownDir = false;
  if (dir.empty()) {
    char pattern[] = "/tmp/prx448-bench-XXXXXX";
    if (!::mkdtemp(pattern)) return false;
    dir = pattern;
    ownDir = true;
  }
  char* real = ::realpath(dir.c_str(), nullptr);
  if (real == nullptr) {
    std::fprintf(stderr, "prx448_bench: no directory %s\n", dir.c_str());
    return false;
  }
  dir = real;
  std::free(real);
  return true;
}

// One child a size, each on its data file in dir (written first when
// missing, and removed after when the directory is the benchmark's own);
// stops at the first that fails.
bool RunSizes(const char* self, const Options& options, const std::string& dir, bool ownDir,
              std::vector<ChildFigures>& results) {
  bool ok = true;
  for (const long long n : options.sizes) {
    const std::string path = dir + "/data-" + std::to_string(n) + ".txt";
    if (bench::FileSize(path) < 0 && !bench::WriteDataFile(path, n, 448)) {
      std::fprintf(stderr, "prx448_bench: cannot write %s\n", path.c_str());
      ok = false;
      break;
    }
    ChildFigures r;
    if (!RunChildProcess(self, {"--child", path, std::to_string(options.runs)}, r)) {
      std::fprintf(stderr, "prx448_bench: the run on %lld lines failed\n", n);
      ok = false;
      break;
    }
    results.push_back(std::move(r));
    if (ownDir) ::unlink(path.c_str());
  }
  if (ownDir) ::rmdir(dir.c_str());
  return ok;
}

bool RunVerdicts(const char* self, const Options& options) {
  ChildFigures r;
  const std::vector<std::string> args{"--verdict-child", std::to_string(options.verdictRows),
                                      std::to_string(options.runs)};
  if (!RunChildProcess(self, args, r)) {
    std::fprintf(stderr, "prx448_bench: the verdict run on %lld rows failed\n", options.verdictRows);
    return false;
  }
  PrintVerdictTable(r, options.runs);
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  int childArgc = 1;
  if (argc == 4 && std::strcmp(argv[1], "--child") == 0) {
    return RunSizeChild(childArgc, argv, argv[2], std::max(1, std::atoi(argv[3])));
  }
  if (argc == 4 && std::strcmp(argv[1], "--verdict-child") == 0) {
    return RunVerdictChild(childArgc, argv, std::max(1, std::atoi(argv[2])), std::max(1, std::atoi(argv[3])));
  }
  Options options;
  if (!ParseOptions(argc, argv, options)) return 2;
  bool ownDir = false;
  if (!PrepareDataDir(options.dir, ownDir)) return 1;

  char self[4096];
  const ssize_t selfLen = ::readlink("/proc/self/exe", self, sizeof self - 1);
  if (selfLen <= 0) return 1;
  self[selfLen] = '\0';

  // A figure taken while the machine is busy with other work is not a result.
  std::printf("load average at the start: %s\n", bench::LoadAverage().c_str());
  std::vector<ChildFigures> results;
  bool ok = RunSizes(self, options, options.dir, ownDir, results);
  if (!results.empty()) PrintTable(results, options.runs);
  if (ok && options.verdictRows > 0) ok = RunVerdicts(self, options);
  std::printf("load average at the end: %s\n", bench::LoadAverage().c_str());
  return ok ? 0 : 1;
}
