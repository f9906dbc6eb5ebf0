#pragma once

// Last December's code-table files loaded into the seven code tables of the
// chosen entity or group, and those tables opened for the scope with only the
// tabs that have rows shown.

#include "CargaArquivo.h"
#include "TabelasCodigos.h"
#include "ValidacaoPAD.h"

#include <QString>
#include <QStringList>

#include <utility>
#include <vector>

namespace qorva::pad {

// What the export window holds when its "Arquivos Auxiliares" button is pressed.
struct PedidoAuxiliares {
    QString edCaminhoAnt;      // the previous year's folder as typed
    QStringList itens;         // the ticked items of the check list, by name
    exportacao::Escopo escopo; // ValidaGerarPADPor's
    QString nome;              // the entity's name (lblNome) or the group's description (LBLGRUPO)
    QString CNPJ;              // CarregarCNPJ's: every file's header is checked against it
    int exercicio = 0;         // the fiscal year; the files are of the year before
};

struct ResultadoAuxiliares {
    bool ok = true;
    QString mensagem;            // the last failure's, when ok is false
    bool focoCaminhoAnt = false; // the folder is missing or wrong: the folder field gets the focus
    QString CaminhoTXTAnt;       // the folder read, with its final separator, once confirmed
    // Each ticked file in the order loaded, with the loader's answer.
    std::vector<std::pair<QString, ResultadoAnt>> arquivos;
};

// The code-table items, in the order their files are loaded, and each one's file.
const std::vector<std::pair<QString, QString>> &ItensAuxiliares();

// Checks the folder, asks (titled "Atenção", No the default) and loads each
// ticked code-table file in its own transaction. A failed file is told at once
// and the next one still loads; the answer then carries the last failure.
ResultadoAuxiliares CarregaArquivosAuxiliares(db::Conexao &db, const PedidoAuxiliares &pedido,
                                              ObservadorCarga *observador = nullptr);

// Where the scope's code tables are shown.
class DestinoAuxiliares {
public:
    virtual ~DestinoAuxiliares() = default;
    // The scope's rows of one table, read again; its tab is shown exactly
    // when there are rows.
    virtual void tabelaAberta(TabelaCodigo t, const exportacao::Escopo &escopo,
                              std::vector<LinhaCodigo> linhas) = 0;
};

// Reads the seven tables of the scope (FUNCAO, ORGAO, PROGRAMA, PROJATIV,
// RUBRICA, SUBFUNCAO, UNIORCAM) and hands each to the destination. False when
// the scope is refused or a table cannot be read; the tables handed over
// before the failure keep what they got.
bool AbreArquivosAuxiliares(db::Conexao &db, const PedidoPAD &pedido, DestinoAuxiliares &destino);

inline const QString kAuxiliaresCarregados = QStringLiteral("Arquivos auxiliares carregados com sucesso!");
inline const QString kErroAberturaAuxiliares = QStringLiteral("Ocorreu erro na abertura dos arquivos auxiliares!");
inline const QString kCadastroEmEdicao = QStringLiteral("Existe(m) cadastro(s) auxiliar(es) em edição, verifique");

} // namespace qorva::pad
