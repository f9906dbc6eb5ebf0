#!/usr/bin/env bash
# Compares the files of a run of bench/exporta_tudo.sh with a reference run
# of the same script (an earlier build on the same databases): every file
# must exist on both sides and be byte-identical, except the run date that
# the LicitaCon header line carries in its fourth field and the one the PAD
# file CADASTRO carries in columns 27 to 34. Only the municipalities that
# SAIDA holds are compared.
#
#   bench/compara_arquivos.sh [--ordem] REFERENCIA SAIDA
#
# With --ordem, a text file that differs but holds the same lines, each as
# often, in another order (only rows that tie on the file's order moved) is
# listed as "ORDEM" and not counted as a difference; of a file whose lines
# differ, the first lines of the difference follow, sorted.
set -uo pipefail
ordem=false
[ "${1:-}" = --ordem ] && { ordem=true; shift; }
[ $# -eq 2 ] || { echo "Uso: $0 [--ordem] REFERENCIA SAIDA" >&2; exit 64; }
falhas=0; iguais=0; reordenados=0
municipios=()
for d in "$2"/*/; do municipios+=("$(basename "$d")"); done
# The header line of a LicitaCon text file without its run date.
semData() { sed '1s/^\([^|]*|[^|]*|[^|]*|\)[0-9][0-9]\/[0-9][0-9]\/[0-9]\{4\}|/\1|/' "$1"; }
semDataCadastro() { cut -b 1-26,35- "$1"; }
# A file's text as compared: without its run date.
texto() {
    case "$2" in
        licitacon-*/*.txt) semData "$1" ;;
        pad-*/CADASTRO.txt) semDataCadastro "$1" ;;
        *) cat "$1" ;;
    esac
}
linhas() { texto "$1" "$2" | LC_ALL=C sort; }
for m in "${municipios[@]}"; do
ref=$1/$m; novo=$2/$m
while IFS= read -r -d '' f; do
    r=${f#"$ref"/}
    case "$r" in *.status) continue ;; esac
    if [ ! -f "$novo/$r" ]; then
        echo "FALTA   $m/$r"; falhas=$((falhas + 1)); continue
    fi
    if cmp -s "$f" "$novo/$r" || cmp -s <(texto "$f" "$r") <(texto "$novo/$r" "$r"); then
        iguais=$((iguais + 1))
    elif $ordem && [[ "$r" == *.[tT][xX][tT] ]] && cmp -s <(linhas "$f" "$r") <(linhas "$novo/$r" "$r"); then
        echo "ORDEM   $m/$r ($(wc -l < "$f") linhas)"; reordenados=$((reordenados + 1))
    else
        echo "DIFERE  $m/$r"; falhas=$((falhas + 1))
        if $ordem && [[ "$r" == *.[tT][xX][tT] ]]; then
            diff <(linhas "$f" "$r") <(linhas "$novo/$r" "$r") | head -6 | sed 's/^/        /'
        fi
    fi
done < <(find "$ref" -type f -print0 | sort -z)
while IFS= read -r -d '' f; do
    r=${f#"$novo"/}
    case "$r" in *.status) continue ;; esac
    [ -f "$ref/$r" ] || { echo "SOBRA   $m/$r"; falhas=$((falhas + 1)); }
done < <(find "$novo" -type f -print0 | sort -z)
done
if $ordem; then
    echo "$iguais arquivos idênticos, $reordenados só com linhas em outra ordem, $falhas diferenças"
else
    echo "$iguais arquivos idênticos, $falhas diferenças"
fi
[ $falhas -eq 0 ]
