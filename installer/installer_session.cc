#include "installer/installer_session.h"

#include <msiquery.h>

namespace corvane {
namespace {

void Send(MSIHANDLE install, INSTALLMESSAGE kind, const wchar_t* text) noexcept {
  const UniqueMsiHandle record(MsiCreateRecord(1));
  if (!record) {
    return;
  }
  // Field 0 is the record's template, which the installer formats: a
  // path or a reason in brackets would be taken for a property or a field.
  // The text goes in field 1, which the template only inserts.
  MsiRecordSetStringW(record.get(), 0, L"[1]");
  MsiRecordSetStringW(record.get(), 1, text);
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
