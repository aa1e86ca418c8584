#include "installer/installer_session.h"

#include <msiquery.h>

namespace corvane {
namespace {

// `text` as a formatted string that reads back as itself: each bracket and
// brace as "[\x]", which the installer replaces by x without further
// processing ("Formatted"). A field's value would be no shelter: what a
// field reference inserts is formatted again, for properties, with the
// rest ("MsiFormatRecord").
std::wstring Literal(const wchar_t* text) {
  std::wstring literal;
  for (const wchar_t* c = text; *c != L'\0'; ++c) {
    if (*c == L'[' || *c == L']' || *c == L'{' || *c == L'}') {
      literal += L"[\\";
      literal += *c;
      literal += L']';
    } else {
      literal += *c;
    }
  }
  return literal;
}

void Send(MSIHANDLE install, INSTALLMESSAGE kind, const wchar_t* text) noexcept {
  const UniqueMsiHandle record(MsiCreateRecord(1));
  if (!record) {
    return;
  }
  try {
    // Field 0 is the record's template, which the installer formats.
    MsiRecordSetStringW(record.get(), 0, Literal(text).c_str());
  } catch (...) {
    MsiRecordSetStringW(record.get(), 0, text);
  }
  MsiProcessMessage(install, kind, record.get());
}

}  // namespace

std::wstring InstallerSession::Property(const wchar_t* name) const {
  DWORD size = 0;
  wchar_t probe[1] = {};
  if (MsiGetPropertyW(install_, name, probe, &size) != ERROR_MORE_DATA) {
    return {};
  }
  // The size comes back without the terminating NUL.
  std::wstring value(size + 1, L'\0');
  size = static_cast<DWORD>(value.size());
  if (MsiGetPropertyW(install_, name, value.data(), &size) != ERROR_SUCCESS) {
    return {};
  }
  value.resize(size);
  return value;
}

bool InstallerSession::SetProperty(const wchar_t* name, const std::wstring& value) const {
  return MsiSetPropertyW(install_, name, value.c_str()) == ERROR_SUCCESS;
}

void InstallerSession::Log(const wchar_t* action, const std::wstring& line) const {
  Send(install_, INSTALLMESSAGE_INFO, (action + (L": " + line)).c_str());
}

void InstallerSession::Log(const wchar_t* line) const noexcept {
  Send(install_, INSTALLMESSAGE_INFO, line);
}

void InstallerSession::ShowError(const wchar_t* message) const noexcept {
  Send(install_, static_cast<INSTALLMESSAGE>(INSTALLMESSAGE_ERROR | MB_OK | MB_ICONERROR), message);
}

}  // namespace corvane
