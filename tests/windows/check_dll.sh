#!/usr/bin/env bash
# Reads a Windows module's tables with objdump and checks what a user's machine
# will need to load it: the right machine type, imports from system DLLs only
# (the compiler's runtime is linked in), and exactly the two exports main and
# VSTPluginMain, both naming the same function.
# Usage: check_dll.sh <vocoder.dll> <pei-i386|pei-x86-64>
# Prints one PASS or FAIL line per check; exits non-zero on any failure.
set -uo pipefail

dll=$1
format=$2
# The DLLs a plain Windows installation provides that the module may use.
allowed='^(KERNEL32|USER32|GDI32|COMCTL32|msvcrt)\.dll$'

failures=0
report() {
  if [[ $1 == ok ]]; then echo "PASS $2"; else echo "FAIL $2${3:+: $3}"; failures=$((failures + 1)); fi
}

if ! dump=$(objdump -p "$dll" 2>&1); then
  report fail "$dll readable" "$dump"
  exit 1
fi

actual_format=$(objdump -f "$dll" | sed -n 's/.*file format \(.*\)$/\1/p')
[[ $actual_format == "$format" ]] && report ok "$dll is $format" || report fail "$dll is $format" "$actual_format"

imports=$(sed -n 's/^\s*DLL Name: //p' <<<"$dump" | sort -u)
foreign=$(grep -Eiv "$allowed" <<<"$imports" || true)
if [[ -n $imports && -z $foreign ]]; then
  report ok "$dll imports only system DLLs ($(tr '\n' ' ' <<<"$imports" | sed 's/ $//'))"
else
  report fail "$dll imports only system DLLs" "also ${foreign//$'\n'/ }"
fi

# The export table: "[ordinal] +base[n] RVA" lines, then "[i] name" lines.
names=$(sed -n '/^\[Ordinal\/Name Pointer\] Table/,/^$/p' <<<"$dump" | sed -n 's/^\s*\[\s*[0-9]*\] //p' | sort)
rvas=$(sed -n '/^Export Address Table -- Ordinal Base/,/^$/p' <<<"$dump" | sed -n 's/^\s*\[\s*[0-9]*\] +base\[\s*[0-9]*\] \([0-9a-f]*\) Export RVA/\1/p' | sort -u)
if [[ $names == $'VSTPluginMain\nmain' ]]; then
  report ok "$dll exports exactly main and VSTPluginMain"
else
  report fail "$dll exports exactly main and VSTPluginMain" "exports: ${names//$'\n'/ }"
fi
if [[ -n $rvas && $(wc -l <<<"$rvas") -eq 1 ]]; then
  report ok "$dll: main and VSTPluginMain are one function (RVA 0x$rvas)"
else
  report fail "$dll: main and VSTPluginMain are one function" "RVAs: ${rvas//$'\n'/ }"
fi

exit $((failures > 0))
