#!/usr/bin/env bash
# For the files of two runs of bench/exporta_tudo.sh that are not
# byte-identical (as bench/compara_arquivos.sh tells them), checks that they
# hold the same lines, each as often, only in another order: the runs wrote
# the same records and only rows that tie on a file's order moved. The run
# dates (LicitaCon header, CADASTRO) are left out as compara_arquivos.sh
# does; saved documents and other binary files must be byte-identical. Only
# the municipalities that SAIDA holds are compared.
#
#   bench/compara_ordenado.sh REFERENCIA SAIDA
#
# Prints each file that differs as "ORDEM" (same lines, other order) or
# "DIFERE" (other lines; the first lines of the difference follow), then
# the counts; fails when any file differs otherwise than in order.
set -uo pipefail
[ $# -eq 2 ] || { echo "Uso: $0 REFERENCIA SAIDA" >&2; exit 64; }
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
ordem=0; outras=0; iguais=0
for d in "$2"/*/; do
m=$(basename "$d"); ref=$1/$m; novo=$2/$m
while IFS= read -r -d '' f; do
    r=${f#"$ref"/}
    case "$r" in *.status) continue ;; esac
    n=$novo/$r
    if [ ! -f "$n" ]; then
        echo "FALTA   $m/$r"; outras=$((outras + 1)); continue
    fi
    if cmp -s <(texto "$f" "$r") <(texto "$n" "$r"); then
        iguais=$((iguais + 1)); continue
    fi
    case "$r" in
        *.txt | *.TXT) ;;
        *) echo "DIFERE  $m/$r"; outras=$((outras + 1)); continue ;;
    esac
    if cmp -s <(texto "$f" "$r" | LC_ALL=C sort) <(texto "$n" "$r" | LC_ALL=C sort); then
        echo "ORDEM   $m/$r ($(wc -l < "$f") linhas)"; ordem=$((ordem + 1))
    else
        echo "DIFERE  $m/$r"
        diff <(texto "$f" "$r" | LC_ALL=C sort) <(texto "$n" "$r" | LC_ALL=C sort) | head -6 | sed 's/^/        /'
        outras=$((outras + 1))
    fi
done < <(find "$ref" -type f -print0 | sort -z)
while IFS= read -r -d '' f; do
    r=${f#"$novo"/}
    case "$r" in *.status) continue ;; esac
    [ -f "$ref/$r" ] || { echo "SOBRA   $m/$r"; outras=$((outras + 1)); }
done < <(find "$novo" -type f -print0 | sort -z)
done
echo "$iguais arquivos idênticos, $ordem só com linhas em outra ordem, $outras com outro conteúdo"
[ $outras -eq 0 ]
