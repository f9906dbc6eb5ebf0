#!/usr/bin/env bash
# Writes the golden files again from a build: the exports' (exportacao), the
# reports' (relatorios) or both. Read tests/golden/README.md first: a changed
# golden file is a reviewed change, committed alone with its reason.
#
#   tests/golden/atualiza.sh BUILD [exportacao] [relatorios]
set -euo pipefail
[ $# -ge 1 ] || { echo "Uso: $0 BUILD [exportacao] [relatorios]" >&2; exit 64; }
source "$(dirname "$0")/comum.sh"
build="$(cd "$1" && pwd)"
shift
partes=("$@")
[ ${#partes[@]} -gt 0 ] || partes=(exportacao relatorios)
ouro="$FONTES_QORVA/tests/golden"
novo="$(pasta_de_trabalho qorva-ouro-novo)"
trap 'rm -rf "$novo"' EXIT
for parte in "${partes[@]}"; do
    case "$parte" in
    exportacao) gera_exportacoes "$build" "$novo" ;;
    relatorios) gera_relatorios "$build" "$novo" ;;
    *) echo "Parte desconhecida: $parte (use exportacao ou relatorios)." >&2; exit 64 ;;
    esac
    rm -rf "${ouro:?}/$parte"
    mkdir -p "$ouro/$parte"
    cp -a "$novo/." "$ouro/$parte/"
    rm -rf "${novo:?}"/*
    echo "$parte: $(find "$ouro/$parte" -type f | wc -l) arquivos gravados"
done
git -C "$FONTES_QORVA" status --short -- tests/golden
