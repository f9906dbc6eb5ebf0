#include "Enviados.h"
#include "FixtureLicitaCon.h"
#include "GeradoresAlteracao.h"
#include "GeradoresContrato.h"
#include "GeradoresLicitacao.h"
#include "GeradoresLoteItem.h"
#include "GeradoresLoteItemContrato.h"
#include "GeradoresPessoas.h"
#include "GeradoresProposta.h"
#include "GeradoresSatelites.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace qorva;
using namespace qorva::licitacon;

namespace {

// A plan as Firebird prints it, read into its tree: a stream ("A NATURAL",
// "J K INDEX (PK_K)") or an operator (JOIN, HASH, SORT, a bare list) over
// its members.
struct No {
    QString op;                // empty: a stream
    QStringList nomes;         // a stream's alias path
    QString acesso;            // NATURAL, INDEX or ORDER
    std::vector<No> membros;
};

class LeitorPlano {
public:
    explicit LeitorPlano(const QString &texto)
    {
        QString atual;
        for (QChar c : texto) {
            if (c == QLatin1Char('(') || c == QLatin1Char(')') || c == QLatin1Char(',') || c.isSpace()) {
                if (!atual.isEmpty())
                    tokens_ << atual;
                atual.clear();
                if (!c.isSpace())
                    tokens_ << QString(c);
            } else {
                atual += c;
            }
        }
        if (!atual.isEmpty())
            tokens_ << atual;
    }

    // Every "PLAN ..." of the text: the statement's and its subqueries'.
    std::vector<No> planos()
    {
        std::vector<No> r;
        while (i_ < tokens_.size()) {
            if (tokens_[i_] != QLatin1String("PLAN"))
                throw std::runtime_error("plano ilegível: " + tokens_[i_].toStdString());
            ++i_;
            r.push_back(no());
        }
        return r;
    }

private:
    QString proximo() { return i_ < tokens_.size() ? tokens_[i_] : QString(); }

    No lista(const QString &op)
    {
        No n;
        n.op = op;
        ++i_; // "("
        for (;;) {
            n.membros.push_back(no());
            const QString t = tokens_.value(i_++);
            if (t == QLatin1String(")"))
                return n;
            if (t != QLatin1String(","))
                throw std::runtime_error("plano ilegível perto de " + t.toStdString());
        }
    }

    No no()
    {
        const QString t = proximo();
        if (t == QLatin1String("("))
            return lista(QStringLiteral("LISTA"));
        if ((t == QLatin1String("JOIN") || t == QLatin1String("HASH") || t == QLatin1String("SORT") ||
             t == QLatin1String("MERGE")) &&
            tokens_.value(i_ + 1) == QLatin1String("(")) {
            ++i_;
            return lista(t);
        }
        No s;
        while (i_ < tokens_.size()) {
            const QString p = tokens_[i_++];
            if (p == QLatin1String("NATURAL")) {
                s.acesso = p;
                return s;
            }
            if (p == QLatin1String("INDEX") || p == QLatin1String("ORDER")) {
                s.acesso = p;
                // ORDER name [INDEX (...)], INDEX (...)
                if (p == QLatin1String("ORDER"))
                    ++i_;
                if (proximo() == QLatin1String("INDEX"))
                    ++i_;
                if (proximo() == QLatin1String("(")) {
                    int nivel = 0;
                    do {
                        const QString q = tokens_[i_++];
                        nivel += q == QLatin1String("(") ? 1 : q == QLatin1String(")") ? -1 : 0;
                    } while (nivel > 0);
                }
                return s;
            }
            s.nomes << p;
        }
        throw std::runtime_error("plano ilegível: fluxo sem acesso");
    }

    QStringList tokens_;
    qsizetype i_ = 0;
};

// The streams read whole once per row of an outer stream: a NATURAL read in
// any member of a nested-loop JOIN after a member that reads a table growing
// with the data, and any NATURAL read in a subquery's plan (run per row of the
// statement that holds it; the engine prints the subqueries' plans first and
// the statement's own last). Reads of the code tables, whose size does not
// follow the data, do not count, nor do they make the members after them read
// more than a fixed number of times.
QStringList leiturasPorLinha(const QString &plano, const QStringList &tabelasFixas)
{
    QStringList r;
    std::function<bool(const No &)> fixo = [&](const No &n) {
        if (n.op.isEmpty())
            return tabelasFixas.contains(n.nomes.last());
        return std::all_of(n.membros.begin(), n.membros.end(), fixo);
    };
    std::function<void(const No &, bool)> anda = [&](const No &n, bool porLinha) {
        if (n.op.isEmpty()) {
            if (porLinha && n.acesso == QLatin1String("NATURAL") && !tabelasFixas.contains(n.nomes.last()))
                r << n.nomes.join(QLatin1Char(' '));
            return;
        }
        bool aposCrescente = false;
        for (const No &m : n.membros) {
            anda(m, porLinha || (n.op == QLatin1String("JOIN") && aposCrescente));
            aposCrescente = aposCrescente || !fixo(m);
        }
    };
    const std::vector<No> planos = LeitorPlano(plano).planos();
    for (std::size_t k = 0; k < planos.size(); ++k)
        anda(planos[k], k + 1 < planos.size());
    return r;
}

TEST(LicitaConPlanReader, FindsTheStreamsReadWholeOncePerOuterRow)
{
    const QStringList fixas = {QStringLiteral("TABMUNICIPIO")};
    const struct {
        const char *plano;
        QStringList esperado;
    } casos[] = {
        {"PLAN (A NATURAL)", {}},
        {"PLAN JOIN (A NATURAL, B INDEX (PK_B))", {}},
        {"PLAN JOIN (A NATURAL, B NATURAL)", {"B"}},
        {"PLAN HASH (A NATURAL, B NATURAL)", {}},
        {"PLAN JOIN (A NATURAL, HASH (B NATURAL, C NATURAL))", {"B", "C"}},
        {"PLAN JOIN (HASH (B NATURAL, C NATURAL), A INDEX (PK_A, IX_A))", {}},
        {"PLAN JOIN (C NATURAL, SORT (J K NATURAL))", {"J K"}},
        {"PLAN JOIN (A NATURAL, TBM TABMUNICIPIO NATURAL)", {}},
        {"PLAN JOIN (TBM TABMUNICIPIO NATURAL, A NATURAL, B NATURAL)", {"B"}},
        {"PLAN JOIN (TBM TABMUNICIPIO NATURAL, JOIN (A NATURAL, B INDEX (PK_B)), C NATURAL)", {"C"}},
        {"PLAN (X INDEX (PK_X))\nPLAN SORT (JOIN (A ORDER PK_A INDEX (IX_A), B NATURAL))", {"B"}},
        {"PLAN (X NATURAL)\nPLAN (A NATURAL)", {"X"}},
    };
    for (const auto &c : casos)
        EXPECT_EQ(leiturasPorLinha(QString::fromLatin1(c.plano), fixas), c.esperado) << c.plano;
}

// Every statement of a LicitaCon run is linear in the data with only the
// tables' primary keys: no table that grows with the municipality is read
// whole for each row of another. The suite database's own join indexes are
// dropped first, as a suite database may not carry them.
class PlanosLicitaConTest : public test::FixtureLicitaCon {
protected:
    void SetUp() override
    {
        executaSql({"UPDATE TABEMPRESA SET CGC = '12.345.678/0001-90' WHERE EMPRESA = 1"});
        db::Conexao dono;
        dono.abre(suite.caminhoDaBase(2024), QStringLiteral("SYSDBA"), QStringLiteral("masterkey"));
        for (const char *indice : {"IX_QORVA_EVENTO_NUMLIC", "IX_QORVA_EVENTO_CONTRATO", "IX_QORVA_DOCUMENTO_EVENTO",
                                   "IX_CONTRATOS_NUMLIC", "IX_CONTRATOSITEMLICIT_CONTRATO", "IX_DESFOR_INSMF"})
            dono.executa(QStringLiteral("DROP INDEX ") + QLatin1String(indice));
        criaModulo();
    }

    void confere(const ContextoLicitaCon &ctx)
    {
        // The plans name aliases: TBM is the city table, whose size is the
        // country's, not the municipality's; UM reads the one row of
        // RDB$DATABASE.
        const QStringList fixas = {QStringLiteral("TBM"), QStringLiteral("UM")};
        const std::pair<const char *, db::Sql> consultas[] = {
            {"PESSOAS", ConsultaPESSOAS(ctx)},
            {"COMISSAO", ConsultaCOMISSAO(ctx)},
            {"MEMCOMISSAO", ConsultaMEMCOMISSAO(ctx)},
            {"LICITACAO", ConsultaLICITACAO(ctx)},
            {"LICITANTE", ConsultaLICITANTE(ctx)},
            {"DOTACAO_LIC", ConsultaDOTACAO_LIC(ctx)},
            {"EVENTO_LIC", ConsultaEVENTO_LIC(ctx)},
            {"DOCUMENTO_LIC", ConsultaDOCUMENTO_LIC(ctx)},
            {"LOTE and ITEM rows", SelecaoItens(ctx)},
            {"LOTE", ConsultaLOTE()},
            {"ITEM", ConsultaITEM()},
            {"PROPOSTA", ConsultaPROPOSTA(ctx)},
            {"LOTE_PROP and ITEM_PROP rows", SelecaoLances(ctx)},
            {"LOTE_PROP", ConsultaLOTE_PROP()},
            {"ITEM_PROP", ConsultaITEM_PROP()},
            {"CONTRATO", ConsultaCONTRATO(ctx)},
            {"DOTACAO_CON", ConsultaDOTACAO_CON(ctx)},
            {"EVENTO_CON", ConsultaEVENTO_CON(ctx)},
            {"DOCUMENTO_CON", ConsultaDOCUMENTO_CON(ctx)},
            {"RESPONSAVEL_CON", ConsultaRESPONSAVEL_CON(ctx)},
            {"LOTE_CON", ConsultaLOTE_CON(ctx)},
            {"ITEM_CON", ConsultaITEM_CON(ctx)},
            {"ALTERACAO", ConsultaALTERACAO(ctx)},
        };
        db::Conexao d;
        d.abre(suite.caminhoDaBase(2024));
        for (const auto &[arquivo, sql] : consultas) {
            const QString plano = d.plano(sql);
            EXPECT_EQ(leiturasPorLinha(plano, fixas).join(QStringLiteral(", ")).toStdString(), "")
                << arquivo << "\n"
                << plano.toStdString();
        }
    }
};

TEST_F(PlanosLicitaConTest, NoStatementReadsAGrowingTableOncePerRow)
{
    valida(pedido());
    confere(contexto());
}

} // namespace
