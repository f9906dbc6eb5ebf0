#pragma once

// What the generated folder gives the national element mapping and the
// listing of one month's personnel commitments: the definitions database
// beside the years' databases, and, in each year, personnel commitments
// inside and outside the mapping's lists with the rows of the tables the
// listing joins.

#include <QString>

#include <vector>

namespace qorva::datagen {

// The definitions database's place in a generated folder (where the program
// looks for it in local mode): dir/TABDEF/TCE_PCASP.FDB.
QString caminhoDefinicoes(const QString &dir);

// Creates the definitions database at `path` with the national catalogue
// (UF 'ZZ') of every year given and the client state's own rows.
void geraDefinicoes(const QString &caminho, const std::vector<int> &anos, const QString &uf);

// Adds to a built year the descriptive rows the listing joins and, when the
// year carries the personnel annex's lines, the commitments for the mapping.
void acrescentaMapeamento(const QString &caminho, int ano);

} // namespace qorva::datagen
