#pragma once

// The module's own code tables (organs, budget units, functions,
// subfunctions, programmes, projects and activities, expense items), kept per
// fiscal year and per entity or entity group, and the checks a row passes
// before it is saved from its maintenance tab.

#include "Banco.h"
#include "EscopoExportacao.h"

#include <QHash>
#include <QString>
#include <QStringList>

#include <vector>

namespace qorva::pad {

// In the order of the export window's tabs.
enum class TabelaCodigo { Funcao, Orgao, Programa, ProjAtiv, Rubrica, SubFuncao, UnidOrcam };

struct ColunaCodigo {
    QString nome;
    int tamanho = 0;      // characters the column holds (4 for the year)
    bool inteiro = false; // an integer column (the year and the scope code)
};

// An item of an identifier list: the code the column keeps and its caption.
struct OpcaoCodigo {
    QString codigo;
    QString texto;
};

struct DefinicaoTabela {
    TabelaCodigo id;
    QString tabela;  // "QORVA_FUNCAO"
    QString aba;     // the tab's caption
    QString sufixo;  // of the tab's button names ("Funcao": BtnIncluirFuncao)
    QString painel;  // the name FechaPanel and DesabilitaBotoes know the tab by
    QString grade;   // the grid's name
    QString nomePainel; // the edit panel's name
    QString colAno, colTipo, colEscopo;
    QStringList chave; // year, codes, scope kind and scope code: what makes a row unique
    std::vector<ColunaCodigo> colunas; // every column, in table order
    QString msgAno;    // "Informe o ano da função !"
};

const std::vector<DefinicaoTabela> &TabelasCodigos();
const DefinicaoTabela &Definicao(TabelaCodigo t);

// The identifiers a budget unit (UNIINDENT), a project or activity
// (PROJINDENT) and an expense item's level type (RUBRTPNIVEL) are chosen from.
const std::vector<OpcaoCodigo> &IdentificadoresUnidade();
const std::vector<OpcaoCodigo> &IdentificadoresProjAtiv();
const std::vector<OpcaoCodigo> &TiposNivelRubrica();

// A row by column name; the values as the edits hold them.
using LinhaCodigo = QHash<QString, QString>;

// A new row of the scope in the fiscal year: year, scope kind and scope code set.
LinhaCodigo NovaLinha(TabelaCodigo t, int ano, const exportacao::Escopo &escopo);

// Every message the row's checks give, in the order they are shown; empty
// when the row may be saved.
QStringList ChecaLinha(TabelaCodigo t, const LinhaCodigo &linha);

// The rows of the scope, every year, by year and code.
std::vector<LinhaCodigo> CarregaTabela(db::Conexao &db, TabelaCodigo t, const exportacao::Escopo &escopo);

// Each change runs in a transaction of its own (or joins the one that is
// active) and throws db::ErroBanco when the database refuses it. A row is
// found by all its columns as they were read; a row that is no longer there
// (deleted or changed meanwhile) is refused as well.
void InsereLinha(db::Conexao &db, TabelaCodigo t, const LinhaCodigo &linha);
void AlteraLinha(db::Conexao &db, TabelaCodigo t, const LinhaCodigo &original, const LinhaCodigo &nova);
void ExcluiLinha(db::Conexao &db, TabelaCodigo t, const LinhaCodigo &original);

inline const QString kErroGravacaoCodigo = QStringLiteral("Erro ao Gravar o Regitro!!!");
inline const QString kRegistroAlterado =
    QStringLiteral("O registro foi alterado ou excluído por outro usuário. Feche e abra a tabela novamente.");

} // namespace qorva::pad
