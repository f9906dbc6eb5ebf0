#!/usr/bin/env bash
# The report goldens: what the current-net-revenue and the personnel
# engines compute, store and print for a tiny municipality of each state,
# year and layout (gera_relatorios.sh) must be the golden text under
# tests/golden/relatorios/, byte for byte.
#
#   tests/golden/relatorios.sh BUILD
set -euo pipefail
[ $# -eq 1 ] || { echo "Uso: $0 BUILD" >&2; exit 64; }
source "$(dirname "$0")/comum.sh"
build="$(cd "$1" && pwd)"
saida="$(pasta_de_trabalho qorva-ouro-saida)"
trap 'rm -rf "$saida"' EXIT
gera_relatorios "$build" "$saida"
compara_com_ouro "$FONTES_QORVA/tests/golden/relatorios" "$saida"
