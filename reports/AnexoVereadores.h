#pragma once

// Annex V, the councillors' pay limit: the month rows against the ceiling
// of the population band, and the period's pay against 5 % of the whole
// municipality's revenue. Amounts have four places, as the database's
// currency type; products and quotients are taken to four places.

#include "AnexosConstitucionais.h"

#include <array>

namespace qorva::relatorios {

inline constexpr int kMesesAnexo5 = 13;
// "JANEIRO" .. "DEZEMBRO", "13º SUBSÍDIO".
const std::array<QString, kMesesAnexo5> &NomesMesesAnexo5();

struct FaixaVereadores {
    Decimal percentual; // 0.20 for 20 %
    QString legenda;    // "20% sobre (A)"
};
// Upper bounds belong to their band; 0 and negative fall in the first.
FaixaVereadores FaixaPorHabitantes(qint64 habitantes);

struct ParametrosVereadores {
    qint64 habitantes = 0;
    std::array<Decimal, kMesesAnexo5> a{}; // state deputy's subsidy
    std::array<Decimal, kMesesAnexo5> c{}; // councillor's fixed subsidy
};

struct MesAnexo5 {
    QString mes;
    Decimal a, b, c, d; // B = A x band, D = C - B never below 0
};
MesAnexo5 CalculaMes(const QString &mes, const Decimal &a, const Decimal &c, const Decimal &percentual);

struct LinhaReceitaMunicipio {
    int tipo = 1;
    QString tipoTitulo, codre, nomre;
    Decimal totalrec;
};
struct LinhaRemuneracao {
    QString catecsub, nome;
    Decimal totalliq;
};

struct AnexoVereadores {
    FaixaVereadores faixa;
    std::vector<MesAnexo5> meses;
    std::vector<LinhaReceitaMunicipio> receita;
    Decimal totalRec;    // SUBTOTAL of every revenue row
    Decimal perdaFundeb; // a negative FUNDEB return, made positive
    Decimal totalI;      // TOTAL I
    std::vector<LinhaRemuneracao> despesa, restos;
    Decimal totalDespesa, totalRestos; // TOTAL II, TOTAL III
    Decimal totalRemuneracao;          // II + III
    Decimal receitaTotal, limite, percentual;
};
// What the councillors' annex asks: the period request and the values typed
// on the parameters' tab.
struct PedidoVereadores {
    PedidoAnexo anexo;
    ParametrosVereadores valores;
};

// A councillors' request checked, with its population band. Made only by
// valida; never changes.
class ContextoVereadores {
public:
    const ContextoAnexo &anexo() const { return anexo_; }
    const ParametrosVereadores &valores() const { return valores_; }
    const FaixaVereadores &faixa() const { return faixa_; }

private:
    friend Recusavel<ContextoVereadores> valida(db::Conexao &conexao, const PedidoVereadores &pedido);
    ContextoVereadores(ContextoAnexo anexo, ParametrosVereadores valores)
        : anexo_(std::move(anexo)), valores_(std::move(valores)), faixa_(FaixaPorHabitantes(valores_.habitantes))
    {
    }
    ContextoAnexo anexo_;
    ParametrosVereadores valores_;
    FaixaVereadores faixa_;
};

// The period request checked as for every simple annex (see valida of
// PedidoAnexo); the typed values are taken as they are.
Recusavel<ContextoVereadores> valida(db::Conexao &conexao, const PedidoVereadores &pedido);

AnexoVereadores CalculaAnexoVereadores(const ContextoVereadores &ctx, const ServicosAnexo &servicos);

// The parameters kept in section ANEXO_5 of the settings file.
struct ConfiguracaoAnexo5 {
    QString habitantes; // as shown
    std::array<Decimal, kMesesAnexo5> a{}, c{};
};
// RetornaCaminho("D") + "QORVAPARAM.ini".
QString ArquivoConfiguracaoAnexo5();
// A missing file or key gives empty inhabitants and zeros; a value missing
// from the 13, or not a number, reads as 0. Comma or point as separator.
ConfiguracaoAnexo5 LeConfiguracaoAnexo5(const QString &arquivo);
// Each amount "0,00;" (comma, no thousands separator). Throws ErroAplicacao when
// the file cannot be written.
void GravaConfiguracaoAnexo5(const QString &arquivo, const ConfiguracaoAnexo5 &c);
// One stored amount; 0 when it is not a number.
Decimal LeValorAnexo5(const QString &texto);
QString FormataValorAnexo5(const Decimal &valor);

} // namespace qorva::relatorios
