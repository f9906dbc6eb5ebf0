#pragma once

// The import of last year's files into the previous-period tables of an
// entity or group: the importers of the expense items (BRUB_ANT) and of the
// closing trial balance (BVER_ANT), and the driver behind the export
// window's button "Arquivos do ano anterior".

#include "CargaArquivo.h"
#include "GeradoresAnteriores.h"

#include <QString>
#include <QStringList>

namespace qorva::pad {

// What the window (or a test, or the command line) follows of an import.
class ObservadorImportacaoAnt : public ObservadorCarga {
public:
    // The files gauge: position and maximum (5).
    virtual void progressoGeral(int /*posicao*/, int /*maximo*/) {}
    // The stop button; heard after each file.
    virtual bool pararSolicitado() { return false; }
};

// The previous-period items an import may load, in their order.
inline const QStringList kItensImportacaoAnt{QStringLiteral("BREC_ANT"), QStringLiteral("REC_ANT"),
                                             QStringLiteral("BRUB_ANT"), QStringLiteral("BVER_ANT"),
                                             QStringLiteral("BVMOVANT")};

// Last year's EMPENHO.TXT, LIQUIDAC.TXT and PAGAMENT.TXT added to the scope's
// rows of QORVA_BRUB_ANT, in the caller's transaction (its own otherwise).
// [ok, message]; a header of another entity or year is also shown as a warning.
ResultadoAnt BRUB_ANT_IMPORTAR(db::Database &db, const ContextoCarga &ctx, const RegrasBRUB &regras,
                               ObservadorImportacaoAnt *observador = nullptr);
// Last year's BVER_ENC.TXT summed into the scope's rows of QORVA_BVER_ANT,
// which it replaces; in the caller's transaction (its own otherwise).
ResultadoAnt BVER_ANT_IMPORTAR(db::Database &db, const ContextoCarga &ctx, ObservadorImportacaoAnt *observador = nullptr);

// What the window hands over to the import.
struct PedidoImportacaoAnt {
    QString caminhoAnt;            // the folder as typed
    exportacao::Escopo escopo;     // validated (ValidaGerarPADPor)
    exportacao::FiltroEmpresa filtro;
    QString CNPJ;                  // digits (CarregarCNPJ)
    QString nome;                  // the entity's or the group's name as the window shows it
    int exercicio = 0;             // the fiscal year (Tdm::exercicio)
    QStringList itens;             // ticked items among kItensImportacaoAnt
    QString Municipio;             // the parameter row's (DAZIREREZO's 2019 key)
};

struct ResultadoImportacaoAnt {
    bool ok = true;
    QString mensagem;
    bool focoPasta = false; // the folder edit takes the focus
    bool parado = false;    // a stop request ended it: nothing to show
};

// The question asked before anything is replaced.
QString ConfirmacaoImportacaoAnt(int TIPO_ENTIDADE, int exercicio, const QString &pasta,
                                 const exportacao::Escopo &escopo, const QString &nome);

// CarregaArquivosANT: after the folder checks and the user's Yes, the tables
// of the ticked items lose the scope's rows and are loaded again, in one
// transaction: on any failure or stop every table is as it was.
ResultadoImportacaoAnt CarregaArquivosANT(db::Database &db, const PedidoImportacaoAnt &pedido,
                                          ObservadorImportacaoAnt *observador = nullptr);

} // namespace qorva::pad
