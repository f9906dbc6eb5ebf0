#!/usr/bin/env bash
# What the report engines compute, store and print for a tiny municipality of
# each state (RS SP RO MA PI GO) and year (2019 2020 2021), in both layouts
# (N, S), written as text to SAIDA/UF/ANO/:
#   rcl-N, modelo1, rcl-S    the current net revenue of the month, computed,
#                            stored and printed (the twelve-month annex; with
#                            N also the window's "MODELO 1"), on one copy;
#   rgf1-N, umacoluna, rgf1-S  the personnel expenditure of the month and
#                            filter, computed, stored and printed (the
#                            engine's annex; with N also the window's one
#                            column), on another copy;
#   rcl.gravadas, rgf1.gravadas  the rows each copy stored (linhas_gravadas).
# Each step leaves STEP.saida (its command, output, messages and exit code)
# and STEP.txt (the printed report's model as text: no font reaches it).
# The month and filter go with the year: 2019 April and the executive,
# 2020 August and the legislative, 2021 December consolidated.
#
#   tests/golden/gera_relatorios.sh BUILD SAIDA [--jobs N]
set -euo pipefail

AQUI="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ESTADOS=(RS SP RO MA PI GO)
ANOS=(2019 2020 2021)

# Runs one step on the copy $casa; its record goes to $destino.
passo() { # nome programa argumentos...
    local nome="$1" programa="$2" rc=0
    shift 2
    "$GOLDEN_BUILD/bench/$programa" --home "$casa" "$@" >"$casa.out" 2>"$casa.err" || rc=$?
    {
        echo "\$ $programa $*"
        cat "$casa.out"
        echo "-- mensagens:"
        cat "$casa.err"
        echo "-- código de saída: $rc"
    } | sed -e "s#$casa#<CASA>#g" -e "s#$destino/#<SAIDA>/#g" >"$destino/$nome.saida"
}

gravadas() { # nome
    local rc=0
    "$GOLDEN_BUILD/bench/linhas_gravadas" --home "$casa" >"$destino/$1.gravadas" 2>"$casa.err" || rc=$?
    if [ "$rc" != 0 ]; then
        cat "$casa.err" >>"$destino/$1.gravadas"
        echo "-- código de saída: $rc" >>"$destino/$1.gravadas"
    fi
}

# A fresh copy of the municipality, its KVOL.INI pointed at the copy.
copia() { # origem casa
    rm -rf "$2"
    cp -a "$1" "$2"
    sed -i "s#$1/#$2/#g" "$2/KVOL.INI"
}

municipio() { # uf ano
    local uf="$1" ano="$2" mes filtro
    case "$ano" in
    2019) mes=04 filtro=E ;;
    2020) mes=08 filtro=L ;;
    *) mes=12 filtro=C ;;
    esac
    local origem="$GOLDEN_TRABALHO/$uf-$ano"
    if ! "$GOLDEN_BUILD/db/gen_suite_db" --size tiny --year "$ano" --uf "$uf" --out "$origem" >"$origem.log" 2>&1; then
        echo "Falha ao gerar o município $uf $ano:" >&2
        cat "$origem.log" >&2
        return 1
    fi
    local destino="$GOLDEN_SAIDA/$uf/$ano" casa="$GOLDEN_TRABALHO/$uf-$ano-rcl"
    mkdir -p "$destino"
    copia "$origem" "$casa"
    passo rcl-N rcl_run --mes "$mes" --layout N --imprime --texto "$destino/rcl-N.txt"
    passo modelo1 relatorio_run --relatorio rcl --mes "$mes" --texto "$destino/modelo1.txt"
    passo rcl-S rcl_run --mes "$mes" --layout S --imprime --texto "$destino/rcl-S.txt"
    gravadas rcl
    rm -rf "$casa" "$casa".*
    casa="$GOLDEN_TRABALHO/$uf-$ano-rgf1"
    copia "$origem" "$casa"
    local base=(--mes "$mes" --entidade "$filtro" --salvar --imprime)
    passo rgf1-N rgf1_run "${base[@]}" --layout N --texto "$destino/rgf1-N.txt"
    passo umacoluna relatorio_run --relatorio rgf1 --mes "$mes" --entidade "$filtro" --texto "$destino/umacoluna.txt"
    passo rgf1-S rgf1_run "${base[@]}" --layout S --texto "$destino/rgf1-S.txt"
    gravadas rgf1
    rm -rf "$casa" "$casa".* "$origem" "$origem".*
}

case "${1:-}" in
_municipio)
    shift
    municipio "$@"
    exit
    ;;
esac

[ $# -ge 2 ] || { echo "Uso: $0 BUILD SAIDA [--jobs N]" >&2; exit 64; }
source "$AQUI/comum.sh"
build="$(cd "$1" && pwd)"
mkdir -p "$2"
saida="$(cd "$2" && pwd)"
jobs=$(nproc)
[ "${3:-}" = --jobs ] && jobs="${4:-}"
[ "$jobs" -le 6 ] || jobs=6
confere_ferramentas "$build" db/gen_suite_db bench/rcl_run bench/rgf1_run bench/relatorio_run bench/linhas_gravadas
trabalho="$(pasta_de_trabalho qorva-ouro-relatorios)"
trap 'rm -rf "$trabalho"' EXIT
mkdir -p "$trabalho/xdg"
chmod 700 "$trabalho/xdg"
export GOLDEN_BUILD="$build" GOLDEN_SAIDA="$saida" GOLDEN_TRABALHO="$trabalho"
# No font is measured for the text; a slow machine's note on font lookup
# must not reach the record.
export XDG_RUNTIME_DIR="$trabalho/xdg" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen QT_LOGGING_RULES="qt.qpa.fonts=false"
for uf in "${ESTADOS[@]}"; do
    for ano in "${ANOS[@]}"; do
        echo "$uf $ano"
    done
done | xargs -P "$jobs" -L 1 "$AQUI/gera_relatorios.sh" _municipio
