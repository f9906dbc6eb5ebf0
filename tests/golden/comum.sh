# What the golden tests and tests/golden/atualiza.sh share: where they work,
# how a run's dates are taken out of its files, and the comparison of a run
# with its golden files. Sourced, not run.

# The databases in memory when the machine has room there (a container's
# /dev/shm may be small): the engine writes each page through, and a disk
# makes that most of the run's time.
pasta_de_trabalho() { # prefixo
    local raiz="${TMPDIR:-/tmp}" livre
    if [ -d /dev/shm ] && [ -w /dev/shm ]; then
        livre=$(df -Pk /dev/shm 2>/dev/null | awk 'NR == 2 { print $4 }')
        [ "${livre:-0}" -ge 2097152 ] && raiz=/dev/shm
    fi
    mktemp -d "$raiz/$1.XXXXXX"
}

# The tools of the build, or the name of the one that is missing.
confere_ferramentas() { # build ferramenta...
    local build="$1" f
    shift
    for f in "$@"; do
        [ -x "$build/$f" ] || { echo "Falta $build/$f: compile o projeto antes." >&2; return 1; }
    done
}

# The run's date in the export files, written as zeros of the same width so
# that a golden file is the run's file byte for byte otherwise: the fourth
# field of a LicitaCon file's header line and columns 27 to 34 of each
# entity's record of CADASTRO (every line but its header and trailer).
mascara_datas_exportacao() { # pasta
    local f
    while IFS= read -r -d '' f; do
        LC_ALL=C sed -i '1s#^\([^|]*|[^|]*|[^|]*|\)[0-9][0-9]/[0-9][0-9]/[0-9]\{4\}|#\100/00/0000|#' "$f"
    done < <(find "$1" -path '*/licitacon-*' -name '*.txt' -print0)
    while IFS= read -r -d '' f; do
        LC_ALL=C sed -i '1!{$!s/^\(.\{26\}\)[0-9]\{8\}/\100000000/}' "$f"
    done < <(find "$1" -path '*/pad-*' -name 'CADASTRO.txt' -print0)
}

# A line of a file as UTF-8 text, at most 200 bytes, for a message: the
# export files are Windows-1252, the reports' text UTF-8.
mostra_linha() { # arquivo numero
    local l
    l=$(LC_ALL=C sed -n "$2{p;q}" "$1" | tr -d '\r')
    if printf '%s' "$l" | iconv -f UTF-8 -t UTF-8 >/dev/null 2>&1; then
        printf '%s\n' "$l"
    else
        printf '%s\n' "$l" | iconv -f WINDOWS-1252 -t UTF-8 2>/dev/null
    fi | cut -c 1-200
}

# Compares a run's folder with its golden folder file by file: a file only in
# the golden folder (FALTA), only in the run (SOBRA) or with other bytes
# (DIFERE, with the first line that differs on each side). Exits 1 when any.
compara_com_ouro() { # ouro saida
    local ouro="$1" saida="$2" r falhas=0 iguais=0 onde linha
    while IFS= read -r -d '' r; do
        r=${r#./}
        if [ ! -f "$saida/$r" ]; then
            echo "FALTA   $r"
            falhas=$((falhas + 1))
        elif cmp -s "$ouro/$r" "$saida/$r"; then
            iguais=$((iguais + 1))
        else
            falhas=$((falhas + 1))
            onde=$(LC_ALL=C cmp "$ouro/$r" "$saida/$r" 2>&1 | head -1)
            linha=$(printf '%s\n' "$onde" | sed -n 's/.*line \([0-9]*\).*/\1/p')
            case "$onde" in
            *EOF*) echo "DIFERE  $r: um dos lados termina antes ($onde)" ;;
            *) echo "DIFERE  $r: primeira diferença na linha ${linha:-?}" ;;
            esac
            if [ -n "$linha" ] && [[ "$r" != *.pdf ]]; then
                echo "   ouro:  $(mostra_linha "$ouro/$r" "$linha")"
                echo "   agora: $(mostra_linha "$saida/$r" "$linha")"
            fi
        fi
    done < <(cd "$ouro" && find . -type f -print0 | sort -z)
    while IFS= read -r -d '' r; do
        r=${r#./}
        [ -f "$ouro/$r" ] || { echo "SOBRA   $r"; falhas=$((falhas + 1)); }
    done < <(cd "$saida" && find . -type f -print0 | sort -z)
    echo "$iguais arquivos iguais aos de ouro, $falhas diferença(s)"
    [ "$falhas" -eq 0 ]
}

FONTES_QORVA="$(cd "$(dirname "${BASH_SOURCE[0]}")/../.." && pwd)"

# Every export of the tiny municipality of 2024, as bench/exporta_tudo.sh
# writes them (its two scopes at once), into SAIDA/tiny, the run's dates
# taken out; SAIDA/tiny/*.status keep the tools' status lists and outcomes.
gera_exportacoes() { # build saida
    local build="$1" saida="$2" trabalho rc=0
    confere_ferramentas "$build" db/gen_suite_db bench/pad_run bench/pad_anterior bench/licitacon_run || return 1
    trabalho="$(pasta_de_trabalho qorva-ouro-exportacao)"
    if ! "$build/db/gen_suite_db" --size tiny --year 2024 --out "$trabalho/dados/tiny" >"$trabalho/gera.log" 2>&1; then
        echo "Falha ao gerar o município tiny de 2024:" >&2
        cat "$trabalho/gera.log" >&2
        rm -rf "$trabalho"
        return 1
    fi
    local escopo pids=()
    for escopo in entity group; do
        EXPORTA_ESCOPOS=$escopo TMPDIR="$trabalho" "$FONTES_QORVA/bench/exporta_tudo.sh" "$build/bench" \
            "$trabalho/dados" "$saida" tiny >"$trabalho/$escopo.log" 2>&1 &
        pids+=($!)
    done
    for escopo in 0 1; do
        wait "${pids[$escopo]}" || rc=1
    done
    if [ "$rc" != 0 ]; then
        echo "Falha em bench/exporta_tudo.sh:" >&2
        cat "$trabalho"/*.log "$saida"/tiny/*.status >&2 2>/dev/null
    else
        mascara_datas_exportacao "$saida/tiny"
    fi
    rm -rf "$trabalho"
    return "$rc"
}

# What the report engines compute, store and print over a tiny municipality
# of each state and year, into SAIDA (see gera_relatorios.sh).
gera_relatorios() { # build saida
    "$FONTES_QORVA/tests/golden/gera_relatorios.sh" "$1" "$2"
}
