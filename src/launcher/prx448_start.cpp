// PRX448-start.exe, the target of the Start menu shortcut on Windows. The
// program reads and writes its fixed file names in its current directory;
// this gives it a folder of its own, Documents\PRX448, the same rule as the
// Linux launcher: it makes the folder when it is missing, copies in the
// sample data (sample\TestDataPRX448.txt beside this program) when the folder
// holds no data file, and starts PRX448.exe there.
#include <windows.h>
#include <knownfolders.h>
#include <shlobj.h>

#include <string>

namespace {

void Report(const std::wstring& what, DWORD error) {
  wchar_t* reason = nullptr;
  FormatMessageW(FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS, nullptr,
                 error, 0, reinterpret_cast<wchar_t*>(&reason), 0, nullptr);
  const std::wstring text = what + L"\n\n" + (reason != nullptr ? reason : L"");
  LocalFree(reason);
  MessageBoxW(nullptr, text.c_str(), L"PRX448", MB_OK | MB_ICONERROR);
}

// The folder of this program, without a trailing separator.
std::wstring OwnFolder() {
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    const DWORD length = GetModuleFileNameW(nullptr, path.data(), static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    path.resize(path.size() * 2);
  }
  return path.substr(0, path.find_last_of(L"\\/"));
}

// The user's Documents, wherever it was moved to; empty when there is none.
std::wstring DocumentsFolder() {
  wchar_t* documents = nullptr;
  if (FAILED(SHGetKnownFolderPath(FOLDERID_Documents, KF_FLAG_CREATE, nullptr, &documents))) return {};
  std::wstring folder = documents;
  CoTaskMemFree(documents);
  return folder;
}

bool MakeDataFolder(const std::wstring& folder) {
  if (CreateDirectoryW(folder.c_str(), nullptr)) return true;
  const DWORD error = GetLastError();
  const DWORD attributes = GetFileAttributesW(folder.c_str());
  if (error == ERROR_ALREADY_EXISTS && attributes != INVALID_FILE_ATTRIBUTES &&
      (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0) {
    return true;
  }
  Report(L"Unable to make the folder " + folder, error == ERROR_ALREADY_EXISTS ? ERROR_DIRECTORY : error);
  return false;
}

// The sample goes in only when no data file is there: one the user edited,
// or put there, is never replaced.
void CopySampleIfMissing(const std::wstring& sample, const std::wstring& data) {
  if (GetFileAttributesW(data.c_str()) != INVALID_FILE_ATTRIBUTES) return;
  if (!CopyFileW(sample.c_str(), data.c_str(), TRUE)) return;  // the program reports a missing file itself
  const DWORD attributes = GetFileAttributesW(data.c_str());
  if (attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_READONLY) != 0) {
    SetFileAttributesW(data.c_str(), attributes & ~FILE_ATTRIBUTE_READONLY);
  }
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR, int) {
  const std::wstring here = OwnFolder();
  const std::wstring documents = DocumentsFolder();
  if (here.empty() || documents.empty()) {
    Report(L"Unable to find the Documents folder.", GetLastError());
    return 1;
  }
  const std::wstring folder = documents + L"\\PRX448";
  if (!MakeDataFolder(folder)) return 1;
  CopySampleIfMissing(here + L"\\sample\\TestDataPRX448.txt", folder + L"\\TestDataPRX448.txt");

  const std::wstring program = here + L"\\PRX448.exe";
  std::wstring command = L"\"" + program + L"\"";
  STARTUPINFOW startup{};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process{};
  if (!CreateProcessW(program.c_str(), command.data(), nullptr, nullptr, FALSE, 0, nullptr, folder.c_str(), &startup,
                      &process)) {
    Report(L"Unable to start " + program, GetLastError());
    return 1;
  }
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  return 0;
}
