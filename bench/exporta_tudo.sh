#!/usr/bin/env bash
# Writes every file of both exports (December PAD run with every item, and
# the LicitaCon run to 31/12) and the previous-period files in both their
# forms, from the December files, for an entity and for a group, on each
# generated municipality of DADOS, with the tools of BIN. Each run works on
# a copy of the municipality's folder: the LicitaCon run marks what it sent
# and the PAD run fixes up the database, so runs must not see each other.
#
#   bench/exporta_tudo.sh BIN DADOS SAIDA [municipio...]
#
# BIN holds pad_run, pad_anterior and licitacon_run; DADOS/<municipio> is a
# folder written by gen_suite_db --year 2024 (default municipalities: tiny
# demo large);
# the files go to SAIDA/<municipio>/<export>-<scope>/.
set -euo pipefail
[ $# -ge 3 ] || { echo "Uso: $0 BIN DADOS SAIDA [municipio...]" >&2; exit 64; }
bin=$(realpath "$1"); dados=$(realpath "$2"); saida=$3; shift 3
municipios=("$@"); [ ${#municipios[@]} -gt 0 ] || municipios=(tiny demo large)
ano=2024
itens=EMPENHO,LIQUIDAC,PAGAMENT,BAL_REC,RECEITA,BAL_DESP,BAL_VER,BVER_ENC,RD_EXTRA,DECRETO,ORGAO,UNIORCAM,FUNCAO,SUBFUNC,PROGRAMA,PROJATIV,RUBRICA,RECURSO,CREDOR,CTA_DISP,CTA_OPER,TCE_4111
anteriores=BREC_ANT,REC_ANT,BRUB_ANT,BVER_ANT
mkdir -p "$saida"; saida=$(realpath "$saida")
trabalho=$(mktemp -d "${TMPDIR:-/tmp}/exporta_tudo.XXXXXX")
trap 'rm -rf "$trabalho"' EXIT

copia() { # the municipality's folder with KVOL.INI pointing at the copy
    rm -rf "$trabalho/home"; mkdir -p "$trabalho/home"
    cp -r --reflink=auto "$dados/$1/." "$trabalho/home/"
    sed -i "s#^\(Caminho_Base_Dados\|Diretorio_Servidor\)=.*#\1=$trabalho/home/\r#" "$trabalho/home/KVOL.INI"
}

for m in "${municipios[@]}"; do
    for escopo in entity group; do
        copia "$m"
        destino="$saida/$m/pad-$escopo"; rm -rf "$destino"; mkdir -p "$destino"
        HOME="$trabalho/home" "$bin/pad_run" --home "$trabalho/home" --$escopo 1 --month 12 \
            --items "$itens" --root "$destino" > "$saida/$m/pad-$escopo.status" 2>&1
        # The previous-period files of the same year in both forms, from this
        # December's files taken as last year's (their headers given last
        # year): copied from the files, then imported and written from the tables.
        copia "$m"
        destino="$saida/$m/anteriores-$escopo"; rm -rf "$destino"
        mkdir -p "$destino/anterior" "$destino/arquivo" "$destino/tabela"
        for f in EMPENHO LIQUIDAC PAGAMENT BAL_REC RECEITA BVER_ENC; do
            origem=$(find "$saida/$m/pad-$escopo" -iname "$f.txt" -print -quit)
            LC_ALL=C sed "1s/^\(.\{18\}\)$ano/\1$((ano - 1))/" "$origem" > "$destino/anterior/$f.txt"
        done
        HOME="$trabalho/home" "$bin/pad_run" --home "$trabalho/home" --$escopo 1 --month 12 --items "$anteriores" \
            --prev "$destino/anterior" --forma A --root "$destino/arquivo" > "$destino.status" 2>&1
        HOME="$trabalho/home" "$bin/pad_anterior" --home "$trabalho/home" --$escopo 1 --import "$anteriores" \
            --prev "$destino/anterior" >> "$destino.status" 2>&1
        HOME="$trabalho/home" "$bin/pad_run" --home "$trabalho/home" --$escopo 1 --month 12 --items "$anteriores" \
            --prev "$destino/anterior" --forma N --root "$destino/tabela" >> "$destino.status" 2>&1
        copia "$m"
        destino="$saida/$m/licitacon-$escopo"; rm -rf "$destino"; mkdir -p "$destino"
        HOME="$trabalho/home" "$bin/licitacon_run" --home "$trabalho/home" --$escopo 1 --end 31/12/$ano \
            --root "$destino" > "$saida/$m/licitacon-$escopo.status" 2>&1
        echo "$m $escopo: $(find "$saida/$m" -path "*-$escopo/*" -type f | wc -l) arquivos"
    done
done
