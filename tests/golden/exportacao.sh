#!/usr/bin/env bash
# The export goldens: every file of every export of the tiny municipality of
# 2024 (PAD December with every item for an entity and for a group, the
# previous-period files in both their forms, LicitaCon to 31/12 with its
# documents) must be the golden file under tests/golden/exportacao/, byte for
# byte but for the run's date.
#
#   tests/golden/exportacao.sh BUILD
set -euo pipefail
[ $# -eq 1 ] || { echo "Uso: $0 BUILD" >&2; exit 64; }
source "$(dirname "$0")/comum.sh"
build="$(cd "$1" && pwd)"
saida="$(pasta_de_trabalho qorva-ouro-saida)"
trap 'rm -rf "$saida"' EXIT
gera_exportacoes "$build" "$saida"
compara_com_ouro "$FONTES_QORVA/tests/golden/exportacao" "$saida"
