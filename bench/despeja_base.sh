#!/bin/bash
# Writes every table of a suite database, each row once, sorted by all its
# columns (documents by their content), into a folder: one file per table.
# Two databases hold the same rows when `diff -r` of their folders is empty,
# whatever the order the rows were written in; for comparing what two
# builds of the generator (gen_suite_db) write.
#
#   bench/despeja_base.sh BASE.FDB PASTA
set -euo pipefail
if [ $# -ne 2 ]; then
  echo "Uso: $0 BASE.FDB PASTA" >&2
  exit 2
fi
base=$1
pasta=$(cd "$(dirname "$2")" && pwd)/$(basename "$2")
mkdir -p "$pasta"
isql() { isql-fb -user SYSDBA -password masterkey -q -ch WIN1252 "$base"; }
# Each table's columns' kinds in the order SELECT * gives them (one engine
# start for all: starting it costs more than a small table's rows).
colunas=$(echo "SET HEADING OFF; SELECT TRIM(R.RDB\$RELATION_NAME), F.RDB\$FIELD_TYPE
  FROM RDB\$RELATION_FIELDS R JOIN RDB\$RELATIONS T ON T.RDB\$RELATION_NAME = R.RDB\$RELATION_NAME
  JOIN RDB\$FIELDS F ON F.RDB\$FIELD_NAME = R.RDB\$FIELD_SOURCE
  WHERE COALESCE(T.RDB\$SYSTEM_FLAG, 0) = 0 AND T.RDB\$VIEW_BLR IS NULL
  ORDER BY 1, R.RDB\$FIELD_POSITION;" | isql)
# Blobs (261) are printed whole but cannot be sorted on.
script=$(echo "$colunas" | awk -v pasta="$pasta" '
  NF == 2 {
    if ($1 != t) { if (t != "") sai(); t = $1; i = 0; ordem = "" }
    i++
    if ($2 != 261) ordem = ordem (ordem == "" ? "" : ", ") i
  }
  END { if (t != "") sai() }
  function sai() {
    printf "OUTPUT %s/%s.txt;\nSELECT * FROM %s%s;\n", pasta, t, t, (ordem == "" ? "" : " ORDER BY " ordem)
  }')
printf 'SET BLOB ALL;\nSET LIST ON;\n%s\nOUTPUT;\n' "$script" | isql
