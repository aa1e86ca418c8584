#!/usr/bin/env bash
# Lays out the bundles and builds the packages the installer tests use,
# with installer/make_msi as tools/package does:
#   bundle/        the product's bundle, as tools/build lays it out
#   bundle-lower/  the same with corvane.exe of a lower version and one file
#                  more (which an upgrade must take away)
#   current/       its package, signed with a certificate made here
#   lower/         the lower version's package, unsigned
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
cat "$out/current.txt" "$out/lower.txt"
ls "$out"/current/*.msi "$out"/lower/*.msi
