#pragma once

// The import of last year's files into the previous-period tables of an
// entity or group: the importers of the expense items (BRUB_ANT) and of the
// closing trial balance (BVER_ANT), and the driver behind the export
// window's button "Arquivos do ano anterior".

#include "CargaArquivo.h"
#include "GeradoresAnteriores.h"
#include "Recusavel.h"

#include <QString>
#include <QStringList>

#include <vector>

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
enum class ItemAnterior { BREC_ANT, REC_ANT, BRUB_ANT, BVER_ANT, BVMOVANT };
inline constexpr ItemAnterior kItensAnteriores[] = {ItemAnterior::BREC_ANT, ItemAnterior::REC_ANT,
                                                    ItemAnterior::BRUB_ANT, ItemAnterior::BVER_ANT,
                                                    ItemAnterior::BVMOVANT};
// Their names, as the window's boxes and the command line give them.
inline const QStringList kItensImportacaoAnt{QStringLiteral("BREC_ANT"), QStringLiteral("REC_ANT"),
                                             QStringLiteral("BRUB_ANT"), QStringLiteral("BVER_ANT"),
                                             QStringLiteral("BVMOVANT")};
QString NomeItemAnterior(ItemAnterior item);
// The items of the names given (any case, blanks around); unknown names are
// not items.
std::vector<ItemAnterior> ItensAnterioresDe(const QStringList &nomes);

// Last year's EMPENHO.TXT, LIQUIDAC.TXT and PAGAMENT.TXT added to the scope's
// rows of QORVA_BRUB_ANT, in the caller's transaction (its own otherwise).
// [ok, message]; a header of another entity or year is also shown as a warning.
ResultadoAnt BRUB_ANT_IMPORTAR(db::Conexao &db, const ContextoCarga &ctx, const RegrasBRUB &regras,
                               ObservadorImportacaoAnt *observador = nullptr);
// Last year's BVER_ENC.TXT summed into the scope's rows of QORVA_BVER_ANT,
// which it replaces; in the caller's transaction (its own otherwise).
ResultadoAnt BVER_ANT_IMPORTAR(db::Conexao &db, const ContextoCarga &ctx, ObservadorImportacaoAnt *observador = nullptr);

// What the window hands over to the import.
struct PedidoImportacaoAnt {
    QString caminhoAnt;            // the folder as typed
    exportacao::Escopo escopo;     // validated (ValidaGerarPADPor)
    exportacao::FiltroEmpresa filtro;
    QString CNPJ;                  // digits (CarregarCNPJ)
    QString nome;                  // the entity's or the group's name as the window shows it
    int exercicio = 0;             // the fiscal year (Tdm::exercicio)
    std::vector<ItemAnterior> itens; // the ticked items
    QString Municipio;             // the parameter row's (DAZIREREZO's 2019 key)
};

// An accepted request: the folder found, the scope's kind read, the items the
// scope takes (a chamber takes no revenue items). Made only by valida.
class ContextoImportacaoAnt {
public:
    const ContextoCarga &carga() const { return carga_; }
    const std::vector<ItemAnterior> &itens() const { return itens_; }
    const RegrasBRUB &regras() const { return regras_; }
    // The question the user answers before anything is replaced.
    const QString &pergunta() const { return pergunta_; }

private:
    friend Recusavel<ContextoImportacaoAnt> valida(db::Conexao &db, const PedidoImportacaoAnt &pedido);
    ContextoImportacaoAnt() = default;
    ContextoCarga carga_;
    std::vector<ItemAnterior> itens_;
    RegrasBRUB regras_;
    QString pergunta_;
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

// The folder checks (a refusal puts the focus on the folder) and the scope's kind.
Recusavel<ContextoImportacaoAnt> valida(db::Conexao &db, const PedidoImportacaoAnt &pedido);

// What an import run uses besides its context.
struct ServicosImportacaoAnt {
    db::Conexao &db;
    ObservadorImportacaoAnt *observador = nullptr;
};

// The run: the tables of the context's items lose the scope's rows and are
// loaded again, in one transaction: on any failure or stop every table is as
// it was.
ResultadoImportacaoAnt ImportaAnteriores(const ContextoImportacaoAnt &ctx, const ServicosImportacaoAnt &servicos);

// CarregaArquivosANT: valida, the user's Yes (No by default), then the run.
ResultadoImportacaoAnt CarregaArquivosANT(db::Conexao &db, const PedidoImportacaoAnt &pedido,
                                          ObservadorImportacaoAnt *observador = nullptr);

} // namespace qorva::pad
