#!/usr/bin/env bash
# Builds a root of the embedded engine like the program's own (the system's
# installation linked, the character sets copied), with the sorts' memory
# limit given, so that an export can be run with another limit than the
# program's:
#
#   bench/raiz_firebird.sh LIMITE PASTA          (LIMITE as in firebird.conf: 4M, 8M ...)
#   FIREBIRD=PASTA bench/exporta_tudo.sh ...
#
# The system's installation is taken from the build's configuration
# (FIREBIRD_ROOT_DIR), else from the usual place.
set -euo pipefail
[ $# -eq 2 ] || { echo "Uso: $0 LIMITE PASTA" >&2; exit 64; }
limite=$1; pasta=$2
aqui=$(dirname "$(realpath "$0")")
sistema=$(sed -n 's/^FIREBIRD_ROOT_DIR:PATH=//p' "$aqui/../build/CMakeCache.txt" 2>/dev/null || true)
[ -n "$sistema" ] || sistema=/usr/lib/x86_64-linux-gnu/firebird/3.0
[ -f "$sistema/firebird.conf" ] || { echo "Instalação do Firebird não encontrada em $sistema" >&2; exit 1; }
rm -rf "$pasta"; mkdir -p "$pasta"; pasta=$(realpath "$pasta")
for f in "$sistema"/*; do
    case "$(basename "$f")" in
        firebird.conf) ;;
        intl) cp -rL "$f" "$pasta/intl" ;;
        *) ln -s "$f" "$pasta/" ;;
    esac
done
grep -vi '^[[:space:]]*TempCacheLimit' "$sistema/firebird.conf" > "$pasta/firebird.conf"
printf '\nTempCacheLimit = %s\n' "$limite" >> "$pasta/firebird.conf"
echo "$pasta"
