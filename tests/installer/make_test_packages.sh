#!/usr/bin/env bash
# Lays out the bundles and builds the packages the installer tests use,
# with installer/make_msi as tools/package does:
#   bundle/        the product's bundle, as tools/build lays it out
#   bundle-lower/  the same with corvane.exe of a lower version and one file
#                  more (which an upgrade must take away)
#   current/       its package, signed with a certificate made here
#   lower/         the lower version's package, unsigned
#   rebuild/       the bundle's package built once more: the same version
#                  with a product code of its own, unsigned
#   failing/       the bundle's package with one action more, late in the
#                  script, that fails an uninstall given CORVANE_FAIL_LATE=1
#   make_test_packages.sh <build folder> <output folder>
set -euo pipefail
build=$1
out=$2
here=$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)
make_msi=$here/../../installer/make_msi

rm -rf "$out"
mkdir -p "$out"
cmake --install "$build" --component bundle --prefix "$out/bundle" --strip >/dev/null
cmake --install "$build" --component installer --prefix "$out/actions" --strip >/dev/null
cmake --install "$build" --component installer_lower_version --prefix "$out/lower-version" --strip >/dev/null
cmake --install "$build" --component installer_test_actions --prefix "$out/test-actions" --strip >/dev/null

cp -r "$out/bundle" "$out/bundle-lower"
cp "$out/lower-version/corvane.exe" "$out/bundle-lower/corvane.exe"
echo "Only the lower version ships this file." >"$out/bundle-lower/data/retired.txt"

# A throwaway code-signing certificate, made for this run only.
openssl req -x509 -newkey rsa:2048 -nodes -days 2 -subj "/CN=Corvane test signing" \
  -addext "extendedKeyUsage=codeSigning" -addext "keyUsage=digitalSignature" \
  -keyout "$out/signing-key.pem" -out "$out/signing-cert.pem" 2>/dev/null

CORVANE_SIGN_CERT=$out/signing-cert.pem CORVANE_SIGN_KEY=$out/signing-key.pem \
  "$make_msi" "$out/bundle" "$out/actions/corvane_installer_actions.dll" "$out/current" \
  2>"$out/current.txt" >/dev/null
(unset CORVANE_SIGN_CERT CORVANE_SIGN_KEY
 "$make_msi" "$out/bundle-lower" "$out/actions/corvane_installer_actions.dll" "$out/lower" \
  2>"$out/lower.txt" >/dev/null)
(unset CORVANE_SIGN_CERT CORVANE_SIGN_KEY
 "$make_msi" "$out/bundle" "$out/actions/corvane_installer_actions.dll" "$out/rebuild" \
  2>"$out/rebuild.txt" >/dev/null)

# The failing package is made from a copy of the installer's sources, with
# one deferred action before InstallFinalize that fails (from a DLL of its
# own, which make_msi stages beside the product's).
mkdir -p "$out/failing-source/installer" "$out/failing-source/runner/resources"
cp "$here/../../installer/make_msi" "$here/../../installer/corvane.wxs" "$out/failing-source/installer/"
cp "$here/../../runner/resources/app_icon.ico" "$out/failing-source/runner/resources/"
sed -i -e 's|^    <InstallExecuteSequence>$|    <Binary Id="FailLateAction" SourceFile="fail_late_action.dll"/>\n    <CustomAction Id="FailLate" BinaryKey="FailLateAction" DllEntry="FailLate" Execute="deferred" Impersonate="no" Return="check"/>\n&|' \
  -e 's|^    </InstallExecuteSequence>$|      <Custom Action="FailLate" Sequence="6590">REMOVE="ALL" AND CORVANE_FAIL_LATE</Custom>\n&|' \
  "$out/failing-source/installer/corvane.wxs"
sed -i 's|^cp "$actions" "$stage/corvane_installer_actions.dll"$|&\ncp "'"$out"'/test-actions/fail_late_action.dll" "$stage/"|' \
  "$out/failing-source/installer/make_msi"
grep -q fail_late_action.dll "$out/failing-source/installer/make_msi"
grep -q 'Action="FailLate"' "$out/failing-source/installer/corvane.wxs"
(unset CORVANE_SIGN_CERT CORVANE_SIGN_KEY
 "$out/failing-source/installer/make_msi" "$out/bundle" "$out/actions/corvane_installer_actions.dll" "$out/failing" \
  2>"$out/failing.txt" >/dev/null)
cat "$out/current.txt" "$out/lower.txt"
ls "$out"/current/*.msi "$out"/lower/*.msi "$out"/rebuild/*.msi "$out"/failing/*.msi
