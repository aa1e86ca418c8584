#!/usr/bin/env bash
# The signed package, and corvane.exe and the custom-action DLL inside it,
# carry valid signatures of the test certificate; the package built without
# a certificate carries none and said so.
#   verify_signatures.sh <folder of make_test_packages.sh>
set -euo pipefail
out=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failed=0

verify() {
  if osslsigncode verify -CAfile "$out/signing-cert.pem" -in "$1" >"$work/verify.txt" 2>&1; then
    echo "signed: $2"
  else
    echo "FAILED: $2 has no valid signature of the test certificate"
    cat "$work/verify.txt"
    failed=1
  fi
}

current=$(ls "$out"/current/Corvane-*-x64.msi)
lower=$(ls "$out"/lower/Corvane-*-x64.msi)

verify "$current" "the package"
msiextract -C "$work/files" "$current" >/dev/null
verify "$(find "$work/files" -name corvane.exe)" "corvane.exe in the package"
msiinfo extract "$current" Binary.CorvaneActions >"$work/actions.dll"
verify "$work/actions.dll" "the custom-action DLL in the package"

if osslsigncode verify -CAfile "$out/signing-cert.pem" -in "$lower" >/dev/null 2>&1; then
  echo "FAILED: the package built without a certificate is signed"
  failed=1
fi
if ! grep -q '^Unsigned: set CORVANE_SIGN_CERT and CORVANE_SIGN_KEY' "$out/lower.txt"; then
  echo "FAILED: building without a certificate did not say it was unsigned"
  failed=1
fi
exit $failed
