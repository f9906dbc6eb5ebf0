#!/usr/bin/env bash
# Compares the files of a run of bench/exporta_tudo.sh with a reference run
# of the same script (an earlier build on the same databases): every file
# must exist on both sides and be byte-identical, except the run date that
# the LicitaCon header line carries in its fourth field and the one the PAD
# file CADASTRO carries in columns 27 to 34. Only the municipalities that
# SAIDA holds are compared.
#
#   bench/compara_arquivos.sh REFERENCIA SAIDA
set -uo pipefail
[ $# -eq 2 ] || { echo "Uso: $0 REFERENCIA SAIDA" >&2; exit 64; }
falhas=0; iguais=0
municipios=()
for d in "$2"/*/; do municipios+=("$(basename "$d")"); done
# The header line of a LicitaCon text file without its run date.
semData() { sed '1s/^\([^|]*|[^|]*|[^|]*|\)[0-9][0-9]\/[0-9][0-9]\/[0-9]\{4\}|/\1|/' "$1"; }
semDataCadastro() { cut -b 1-26,35- "$1"; }
for m in "${municipios[@]}"; do
ref=$1/$m; novo=$2/$m
while IFS= read -r -d '' f; do
    r=${f#"$ref"/}
    case "$r" in *.status) continue ;; esac
    if [ ! -f "$novo/$r" ]; then
        echo "FALTA   $m/$r"; falhas=$((falhas + 1)); continue
    fi
    if cmp -s "$f" "$novo/$r"; then
        iguais=$((iguais + 1))
    elif [[ "$r" == licitacon-*/*.txt ]] && cmp -s <(semData "$f") <(semData "$novo/$r"); then
        iguais=$((iguais + 1))
    elif [[ "$r" == pad-*/CADASTRO.txt ]] && cmp -s <(semDataCadastro "$f") <(semDataCadastro "$novo/$r"); then
        iguais=$((iguais + 1))
    else
        echo "DIFERE  $m/$r"; falhas=$((falhas + 1))
    fi
done < <(find "$ref" -type f -print0 | sort -z)
while IFS= read -r -d '' f; do
    r=${f#"$novo"/}
    case "$r" in *.status) continue ;; esac
    [ -f "$ref/$r" ] || { echo "SOBRA   $m/$r"; falhas=$((falhas + 1)); }
done < <(find "$novo" -type f -print0 | sort -z)
done
echo "$iguais arquivos idênticos, $falhas diferenças"
[ $falhas -eq 0 ]
