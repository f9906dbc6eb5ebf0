#!/usr/bin/env bash
# The report engines' matrix: what the current-net-revenue and the
# personnel-expenditure engines compute, store and print, over generated
# municipalities, written as text to a folder tree so that two builds can be
# compared cell by cell.
#
#   bench/matriz.sh captura PASTA [--jobs N] [--build PASTA_BUILD]
#   bench/matriz.sh compara PASTA_A PASTA_B [--diff]
#
# captura generates one tiny municipality per state and year (RS SP RO MA PI
# GO; 2019 2020 2021) and runs, each cell on its own fresh copy of it:
#   rcl/UF/ANO/LAYOUT/MES            the annex computed, stored and printed as
#                                    the twelve-month annex; with layout N also
#                                    the window's "MODELO 1"
#   rgf1/UF/ANO/LAYOUT/MES/FILTRO    the annex computed and stored, the engine's
#                                    print without and with the conference
#                                    tables, the trajectory kept and its rows;
#                                    with layout N also the window's report
#   xml-pi/UF/ANO/rcl|rgf1           the PI link file stored by each engine
# for layouts N and S (and SP's X in 2020, personnel only), months 04 08 12
# and the consolidated, executive and legislative filters (C E L). Each step
# leaves STEP.saida (its command, output, messages and exit code: a refusal's
# message is the cell's behaviour), STEP.txt (the PDF's text, when it wrote
# one) and STEP.gravadas (the rows stored after it, see linhas_gravadas).
# origem.txt tells the commit and the time taken; compara leaves it out.
# MATRIZ_ESTADOS and MATRIZ_ANOS (blank-separated) capture fewer states or
# years, for a quick check of one engine change.
#
# compara lists the cells that differ (and, with --diff, the differences)
# and exits 1 when there is any; 0 when the two folders are identical.
set -euo pipefail

AQUI="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
ESTADOS=(${MATRIZ_ESTADOS:-RS SP RO MA PI GO})
ANOS=(${MATRIZ_ANOS:-2019 2020 2021})
MESES=(04 08 12)
FILTROS=(C E L)

uso() {
    [ -n "${1:-}" ] && echo "$1" >&2
    cat >&2 <<'FIM'
Uso: bench/matriz.sh captura PASTA [--jobs N] [--build PASTA_BUILD]
     bench/matriz.sh compara PASTA_A PASTA_B [--diff]
FIM
    exit 64
}

# ---- one cell ---------------------------------------------------------------

# A fresh copy of the municipality UF-ANO in the cell's own folder, its
# KVOL.INI pointed at the copy.
copia() { # municipio destino
    rm -rf "$2"
    cp -a "$MATRIZ_TRABALHO/municipios/$1" "$2"
    sed -i "s#$MATRIZ_TRABALHO/municipios/$1/#$2/#g" "$2/KVOL.INI"
}

# Runs one step of a cell on the copy in $casa and records it under $saida;
# its output and PDF go to $arquivos, beside the copy, where the engines do
# not look for files. The copy's path is written as <CASA>, so that the
# record does not depend on where the work was done.
passo() { # nome programa argumentos...
    local nome="$1" programa="$2"
    shift 2
    local args=("$@") rc=0
    "$MATRIZ_BUILD/bench/$programa" --home "$casa" "${args[@]}" >"$arquivos/out" 2>"$arquivos/err" || rc=$?
    {
        echo "\$ $programa ${args[*]}"
        cat "$arquivos/out"
        echo "-- mensagens:"
        cat "$arquivos/err"
        echo "-- código de saída: $rc"
    } | sed "s#$casa#<CASA>#g" >"$saida/$nome.saida"
    if [ -f "$arquivos/$nome.pdf" ]; then
        pdftotext -layout "$arquivos/$nome.pdf" "$saida/$nome.txt" 2>&1 || echo "-- pdftotext falhou" >>"$saida/$nome.txt"
        rm -f "$arquivos/$nome.pdf"
    fi
    rc=0
    "$MATRIZ_BUILD/bench/linhas_gravadas" --home "$casa" >"$saida/$nome.gravadas" 2>"$arquivos/err" || rc=$?
    if [ "$rc" != 0 ]; then
        cat "$arquivos/err" >>"$saida/$nome.gravadas"
        echo "-- código de saída: $rc" >>"$saida/$nome.gravadas"
    fi
}

celula() { # tipo uf ano resto...
    local tipo="$1" uf="$2" ano="$3"
    shift 3
    local saida casa arquivos
    case "$tipo" in
    rcl) # layout mes
        local layout="$1" mes="$2"
        saida="$MATRIZ_SAIDA/rcl/$uf/$ano/$layout/$mes"
        casa="$MATRIZ_TRABALHO/celulas/rcl-$uf-$ano-$layout-$mes"
        ;;
    rgf1) # layout mes filtro
        local layout="$1" mes="$2" filtro="$3"
        saida="$MATRIZ_SAIDA/rgf1/$uf/$ano/$layout/$mes/$filtro"
        casa="$MATRIZ_TRABALHO/celulas/rgf1-$uf-$ano-$layout-$mes-$filtro"
        ;;
    xml-pi) # motor
        local motor="$1"
        saida="$MATRIZ_SAIDA/xml-pi/$uf/$ano/$motor"
        casa="$MATRIZ_TRABALHO/celulas/xml-pi-$uf-$ano-$motor"
        ;;
    esac
    arquivos="$casa-arquivos"
    mkdir -p "$saida" "$arquivos"
    copia "$uf-$ano" "$casa"
    case "$tipo" in
    rcl)
        passo 12meses rcl_run --mes "$mes" --layout "$layout" --imprime --pdf "$arquivos/12meses.pdf"
        if [ "$layout" = N ]; then
            passo modelo1 relatorio_run --relatorio rcl --mes "$mes" --pdf "$arquivos/modelo1.pdf"
        fi
        ;;
    rgf1)
        local base=(--mes "$mes" --entidade "$filtro" --layout "$layout")
        passo calculo rgf1_run "${base[@]}" --salvar
        passo anexo rgf1_run "${base[@]}" --imprime --pdf "$arquivos/anexo.pdf"
        passo conferencia rgf1_run "${base[@]}" --imprime --detalhada --pdf "$arquivos/conferencia.pdf"
        passo trajetoria rgf1_run "${base[@]}" --trajetoria
        if [ "$layout" = N ]; then
            passo umacoluna relatorio_run --relatorio rgf1 --mes "$mes" --entidade "$filtro" \
                --pdf "$arquivos/umacoluna.pdf"
        fi
        ;;
    xml-pi)
        passo cria "${motor}_run" --cria-xml-pi
        ;;
    esac
    rm -rf "$casa" "$arquivos"
}

gera() { # uf ano
    local destino="$MATRIZ_TRABALHO/municipios/$1-$2"
    if ! "$MATRIZ_BUILD/db/gen_suite_db" --size tiny --year "$2" --uf "$1" --out "$destino" \
        >"$destino.log" 2>&1; then
        echo "Falha ao gerar o município $1 $2:" >&2
        cat "$destino.log" >&2
        return 1
    fi
}

# ---- the whole matrix -------------------------------------------------------

celulas() {
    local uf ano layout mes filtro
    for uf in "${ESTADOS[@]}"; do
        for ano in "${ANOS[@]}"; do
            echo "xml-pi $uf $ano rcl"
            echo "xml-pi $uf $ano rgf1"
            local layouts=(N S)
            for layout in "${layouts[@]}"; do
                for mes in "${MESES[@]}"; do
                    echo "rcl $uf $ano $layout $mes"
                done
            done
            [ "$uf-$ano" = SP-2020 ] && layouts+=(X)
            for layout in "${layouts[@]}"; do
                for mes in "${MESES[@]}"; do
                    for filtro in "${FILTROS[@]}"; do
                        echo "rgf1 $uf $ano $layout $mes $filtro"
                    done
                done
            done
        done
    done
}

captura() {
    local pasta="" jobs=6 build="$AQUI/../build"
    while [ $# -gt 0 ]; do
        case "$1" in
        --jobs) jobs="${2:-}"; shift 2 ;;
        --build) build="${2:-}"; shift 2 ;;
        --*) uso "Opção desconhecida: $1" ;;
        *) [ -n "$pasta" ] && uso "Informe uma só pasta."; pasta="$1"; shift ;;
        esac
    done
    [ -n "$pasta" ] || uso "Informe a pasta onde gravar a matriz."
    [[ "$jobs" =~ ^[1-9][0-9]*$ ]] || uso "Número de tarefas inválido: $jobs"
    command -v pdftotext >/dev/null || { echo "pdftotext não encontrado (pacote poppler-utils)." >&2; exit 1; }
    build="$(cd "$build" && pwd)" || exit 1
    local p
    for p in bench/rcl_run bench/rgf1_run bench/relatorio_run bench/linhas_gravadas db/gen_suite_db; do
        [ -x "$build/$p" ] || { echo "Falta $build/$p: compile o projeto antes." >&2; exit 1; }
    done
    if [ -e "$pasta" ] && [ -n "$(ls -A "$pasta" 2>/dev/null)" ]; then
        echo "A pasta $pasta já existe e não está vazia." >&2
        exit 1
    fi
    mkdir -p "$pasta"
    pasta="$(cd "$pasta" && pwd)"

    # The databases in memory when the machine has it: the engine writes
    # each page through, and a disk makes that the whole run's time.
    local raiz="${TMPDIR:-/tmp}"
    [ -d /dev/shm ] && [ -w /dev/shm ] && raiz=/dev/shm
    # Global: the trap runs after this function has returned.
    trabalho="$(mktemp -d "$raiz/qorva-matriz.XXXXXX")"
    trap 'rm -rf "$trabalho"' EXIT
    mkdir -p "$trabalho/municipios" "$trabalho/celulas" "$trabalho/xdg"
    chmod 700 "$trabalho/xdg"

    export MATRIZ_BUILD="$build" MATRIZ_SAIDA="$pasta" MATRIZ_TRABALHO="$trabalho"
    export XDG_RUNTIME_DIR="$trabalho/xdg" LC_ALL=C.UTF-8 QT_QPA_PLATFORM=offscreen
    local inicio=$SECONDS uf ano
    echo "Gerando os municípios..."
    for uf in "${ESTADOS[@]}"; do
        for ano in "${ANOS[@]}"; do
            echo "$uf $ano"
        done
    done | xargs -P "$jobs" -L 1 "$AQUI/matriz.sh" _gera
    local total
    total="$(celulas | wc -l)"
    echo "Executando $total células com $jobs tarefas..."
    celulas | xargs -P "$jobs" -L 1 "$AQUI/matriz.sh" _celula
    local tempo=$((SECONDS - inicio))
    {
        echo "commit: $(git -C "$AQUI" rev-parse HEAD 2>/dev/null || echo '?')"
        echo "alterações locais: $(git -C "$AQUI" status --porcelain 2>/dev/null | wc -l)"
        echo "células: $total"
        echo "tarefas: $jobs"
        echo "tempo: ${tempo} s"
    } >"$pasta/origem.txt"
    echo "Matriz gravada em $pasta ($total células, ${tempo} s)."
}

compara() {
    local a="" b="" detalhe=0
    export LC_ALL=C
    while [ $# -gt 0 ]; do
        case "$1" in
        --diff) detalhe=1; shift ;;
        --*) uso "Opção desconhecida: $1" ;;
        *)
            if [ -z "$a" ]; then a="$1"; elif [ -z "$b" ]; then b="$1"; else uso "Informe duas pastas."; fi
            shift
            ;;
        esac
    done
    [ -n "$a" ] && [ -n "$b" ] || uso "Informe as duas pastas."
    a="${a%/}" b="${b%/}"
    local d
    for d in "$a" "$b"; do
        [ -d "$d" ] || { echo "Pasta não encontrada: $d" >&2; exit 1; }
    done
    local rc=0 lista
    lista="$(diff -rq -x origem.txt "$a" "$b")" || rc=$?
    [ "$rc" -le 1 ] || exit "$rc"
    if [ "$rc" = 0 ]; then
        echo "As matrizes são idênticas."
        return 0
    fi
    # Each difference named by its path under the matrix, then counted by
    # its cell: the first five folders of rcl, six of rgf1, four of xml-pi.
    local caminhos
    caminhos="$(printf '%s\n' "$lista" | sed -E \
        -e "s#^Files $a/(.*) and .* differ\$#\\1#" \
        -e "s#^Only in $a/?([^:]*): (.*)\$#\\1/\\2 (só em $a)#" \
        -e "s#^Only in $b/?([^:]*): (.*)\$#\\1/\\2 (só em $b)#" | sed 's#^/##' | sort)"
    printf '%s\n' "$caminhos"
    local n
    n="$(printf '%s\n' "$caminhos" | awk '{
            sub(/ \(só em .*$/, ""); k = split($0, p, "/")
            m = p[1] == "rcl" ? 5 : p[1] == "rgf1" ? 6 : p[1] == "xml-pi" ? 4 : 1
            c = p[1]; for (i = 2; i <= m && i <= k; i++) c = c "/" p[i]
            print c }' | sort -u | wc -l)"
    echo "$n célula(s) diferem."
    [ "$detalhe" = 1 ] && diff -ru -x origem.txt "$a" "$b" || true
    return 1
}

case "${1:-}" in
captura) shift; captura "$@" ;;
compara) shift; compara "$@" ;;
_gera) shift; gera "$@" ;;
_celula) shift; celula "$@" ;;
*) uso ;;
esac
