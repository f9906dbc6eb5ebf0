// The trajectory of return to the personnel-expenditure limit: an excess of
// the share of personnel expenditure over the maximum limit, found when a
// period closes, and its follow-up over the two deadline periods.

#include "TrajetoriaRgf1.h"

#include "AnexoRgf1.h"
#include "funcoes.h"

#include <QStringList>

#include <optional>

namespace qorva::rgf1 {

namespace {

// Every writer of the trajectory reads what it changes inside this
// reservation: two users closing a period at once would otherwise both find
// no row, or update from what the other is replacing.
db::ReservaEscrita reservaTrajetoria() { return {{QStringLiteral("ANEXO_RGF_01_TRAJETORIA")}}; }

const QString kColunas = QStringLiteral("PRAZO, DTP_E, DTP_L, DTP_M, DTP_2, DTP_3, RM, RR, EXED, PIB, SEMESTRAL");

// The digits of a decimal without the zeros that end its decimals.
QString curto(const Decimal &valor, QChar separador)
{
    QString s = valor.formata(valor.casas(), separador);
    if (valor.casas() > 0) {
        while (s.endsWith(QLatin1Char('0')))
            s.chop(1);
        if (s.endsWith(separador))
            s.chop(1);
    }
    return s == QLatin1String("-0") ? QStringLiteral("0") : s;
}

} // namespace

QString TextoPercentual(const Decimal &valor)
{
    // Six characters fit the column.
    QString s = curto(valor, QLatin1Char(',')) + QLatin1Char('%');
    for (int casas = 1; casas >= 0 && s.size() > 6; --casas)
        s = curto(valor.arredondado(casas, Arredondamento::MetadeLongeDoZero), QLatin1Char(',')) + QLatin1Char('%');
    return s;
}

QString PrazoTrajetoria(int b, int ano, const QString &pib)
{
    if (b < 1 || b > 3)
        return {};
    int deslocamento = 0;
    if (pib == QLatin1String("S"))
        deslocamento = 1;
    else if (!pib.isEmpty() && pib != QLatin1String("N"))
        return {};
    // The first deadline is two periods after the excess (one more with
    // "S"), the second the period after it; period 3 is followed by period 1
    // of the next year.
    auto periodo = [&](int n) {
        const int k = b + n + deslocamento - 1; // 0-based from period 1 of ano
        return QString::number(k % 3 + 1) + QString::number(ano + k / 3);
    };
    return periodo(1) + QLatin1Char('/') + periodo(2);
}

QString TDM_RGF_ANEXO1::RETORNA_PRAZO(int b, const QString &pib) const { return PrazoTrajetoria(b, ano_, pib); }

namespace {

// The previous year's database of run a when it answered; else probed.
db::Conexao *anteriorQueResponde(const rcl::ConexaoAnterior &anterior, const ApuracaoRgf1 &a)
{
    return a.parametros.anterior ? a.parametros.anterior : rcl::AnteriorQueResponde(anterior);
}

// The share of personnel expenditure of the rows (PERC1 of the limit row
// linhaPercentualDtp); 0 without it.
Decimal percentualDtp(const ParametrosRgf1 &p, const LinhasRgf1 &linhas)
{
    bool ok = false;
    const int codigo = p.linhaPercentualDtp.toInt(&ok);
    if (!ok)
        return {};
    for (const LinhaRgf1 &l : linhas)
        if (l.CODIGO == codigo && l.TIPO_RELATORIO == QLatin1String("RCL"))
            return l.PERC1.value_or(Decimal());
    return {};
}

void copiaTrajetoria(db::Conexao &conexao, db::Conexao *ant)
{
    if (!ant)
        return;
    const std::vector<db::Registro> linhas = ant->consulta(QStringLiteral("select * from ANEXO_RGF_01_TRAJETORIA"));
    if (linhas.empty())
        return;
    const QStringList colunas = kColunas.split(QStringLiteral(", "));
    QStringList atribuicoes;
    for (const QString &c : colunas)
        atribuicoes << c + QStringLiteral(" = ?");
    // Matched on the key among all the current rows, so a row of an older
    // year copied by an earlier print is updated rather than inserted again.
    const QString altera = QStringLiteral("UPDATE ANEXO_RGF_01_TRAJETORIA SET ") + atribuicoes.join(QStringLiteral(", ")) +
                           QStringLiteral(" WHERE QUAD = ? AND ANO = ? AND ENTIDADE = ? AND LAYOUT_STN = ?");
    const QString insere = QStringLiteral("INSERT INTO ANEXO_RGF_01_TRAJETORIA (") + kColunas +
                           QStringLiteral(", QUAD, ANO, ENTIDADE, LAYOUT_STN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)");
    // A wait past the limit is told; a failed write is not.
    db::Transacao t(conexao, reservaTrajetoria());
    try {
        for (const db::Registro &r : linhas) {
            db::Valores p;
            for (const QString &c : colunas)
                p.push_back(r.valor(c));
            p.insert(p.end(), {r.inteiro(QStringLiteral("QUAD")), r.inteiro(QStringLiteral("ANO")),
                               r.valor(QStringLiteral("ENTIDADE")), r.valor(QStringLiteral("LAYOUT_STN"))});
            if (conexao.executa(db::Sql(altera, p)) == 0)
                conexao.executa(db::Sql(insere, std::move(p)));
        }
        t.confirma();
    } catch (const db::ErroBanco &) {
        // A background save: undone without a word.
        t.desfaz();
    }
}

// The trajectory's rows of request pedido in exercise ano.
std::vector<db::Registro> linhasTrajetoria(const PedidoRgf1 &pedido, int ano, const ServicosRgf1 &servicos)
{
    // A managing unit's filter does not fit the one-character entity column.
    if (pedido.filtro == FiltroEntidade::Unidade)
        return {};
    const QString filtro = LetraFiltro(pedido.filtro);
    const QString layout = rcl::LetraLayout(pedido.layout);
    // The oldest excess still followed comes first.
    db::Sql anos = servicos.hoje().year() > ano ? db::Sql(QStringLiteral("(ANO = ?)"), {qint64(ano)})
                                       : db::Sql(QStringLiteral("(ANO = ? OR ANO = ?)"), {qint64(ano), qint64(ano - 1)});
    return servicos.conexao.consulta(db::Sql(QStringLiteral("SELECT * FROM ANEXO_RGF_01_TRAJETORIA WHERE ")) + anos +
                          db::Sql(QStringLiteral(" AND ENTIDADE = ? AND LAYOUT_STN = ? ORDER BY ANO, QUAD"),
                                  {filtro, layout}));
}

const QString kChave = QStringLiteral(" WHERE QUAD = ? AND ANO = ? AND ENTIDADE = ? AND LAYOUT_STN = ?");

// The share P of a closing period against the maximum limit L.
struct Excesso {
    Decimal P;
    Decimal L;
    Decimal excesso;    // P - L in 2 decimals
    db::Valores campos; // the excess fields, in the order of kColunas's first columns, then the key
};

// The statement that follows the excess already kept (r, the oldest row
// read) at period b of year ano; nullopt when the period changes nothing.
std::optional<db::Sql> seguimento(const db::Registro &r, int b, int ano, bool semestral, const Excesso &e)
{
    const int quad = static_cast<int>(r.inteiro(QStringLiteral("QUAD")));
    const int anoLinha = static_cast<int>(r.inteiro(QStringLiteral("ANO")));
    const QString prazo = r.texto(QStringLiteral("PRAZO"));
    const db::Valores chaveAntiga = {qint64(quad), qint64(anoLinha), r.texto(QStringLiteral("ENTIDADE")).trimmed(),
                                    r.texto(QStringLiteral("LAYOUT_STN")).trimmed()};
    const QString periodo = QString::number(b);
    const QString exercicio = QString::number(ano);
    if ((quad >= b && anoLinha == ano) || SNToBool(r.texto(QStringLiteral("SEMESTRAL"))) != semestral) {
        if (e.P < e.L && quad == b)
            return db::Sql(QStringLiteral("DELETE FROM ANEXO_RGF_01_TRAJETORIA") + kChave, chaveAntiga);
        // DTP_2, RR and DTP_3 keep their values.
        db::Valores p = e.campos;
        p.insert(p.end(), chaveAntiga.begin(), chaveAntiga.end());
        return db::Sql(QStringLiteral("UPDATE ANEXO_RGF_01_TRAJETORIA SET PRAZO = ?, DTP_E = ?, DTP_L = ?, "
                                      "DTP_M = ?, EXED = ?, RM = ?, PIB = ?, SEMESTRAL = ?, QUAD = ?, ANO = ?, "
                                      "ENTIDADE = ?, LAYOUT_STN = ?") +
                           kChave,
                       std::move(p));
    }
    if (prazo.mid(0, 1) == periodo && prazo.mid(1, 4) == exercicio) {
        // The first deadline; the residual reducer in 2 decimals like the
        // other excess fields, so that it fits its column.
        db::Valores p = {TextoPercentual(e.P), TextoPercentual(e.excesso)};
        p.insert(p.end(), chaveAntiga.begin(), chaveAntiga.end());
        return db::Sql(QStringLiteral("UPDATE ANEXO_RGF_01_TRAJETORIA SET DTP_2 = ?, RR = ?") + kChave, std::move(p));
    }
    if (prazo.mid(6, 1) == periodo && prazo.mid(7, 4) == exercicio) {
        db::Valores p = {TextoPercentual(e.P)};
        p.insert(p.end(), chaveAntiga.begin(), chaveAntiga.end());
        return db::Sql(QStringLiteral("UPDATE ANEXO_RGF_01_TRAJETORIA SET DTP_3 = ?") + kChave, std::move(p));
    }
    return std::nullopt;
}

// The excess of run a at period b of exercise ano, with the key of the
// row it is kept under.
Excesso excessoDe(const PedidoRgf1 &pedido, int ano, const ApuracaoRgf1 &a, int b)
{
    const ParametrosRgf1 &par = a.parametros;
    Excesso e;
    e.P = percentualDtp(par, a.linhas);
    e.L = par.limiteMaximo;
    e.excesso = Arredonda(e.P - e.L, 2);
    const Decimal tres = Decimal::deInteiro(3);
    const auto meio = Arredondamento::MetadeLongeDoZero;
    e.campos = {PrazoTrajetoria(b, ano, par.pibTrajetoria),
                TextoPercentual(e.P),
                TextoPercentual((e.P + e.P + e.L).dividido(tres, 2, meio)), // P - (P - L) / 3
                TextoPercentual(e.L),
                TextoPercentual(e.excesso),
                TextoPercentual((e.P - e.L).dividido(tres, 2, meio)),
                par.pibTrajetoria,
                BoolToSN(par.semestral),
                qint64(b),
                qint64(ano),
                LetraFiltro(pedido.filtro),
                rcl::LetraLayout(pedido.layout)};
    return e;
}

void montaTrajetoria(const PedidoRgf1 &pedido, int ano, const ServicosRgf1 &servicos, const ApuracaoRgf1 &a)
{
    db::Conexao &conexao = servicos.conexao;
    copiaTrajetoria(conexao, anteriorQueResponde(servicos.anterior, a));
    const ParametrosRgf1 &par = a.parametros;
    const int m = pedido.mes;
    if (!(m == 4 || m == 8 || m == 12 || (m == 6 && par.semestral)))
        return;
    // A managing unit's filter does not fit the one-character entity column:
    // its trajectory is not kept.
    if (pedido.filtro == FiltroEntidade::Unidade)
        return;
    const int b = m == 8 ? 2 : m == 12 ? 3 : 1;

    // A wait past the limit is told; a failed write is not.
    db::Transacao t(conexao, reservaTrajetoria());
    const std::vector<db::Registro> linhas = linhasTrajetoria(pedido, ano, servicos);
    const Excesso e = excessoDe(pedido, ano, a, b);

    db::Sql grava;
    if (linhas.empty()) {
        if (!(e.P > e.L))
            return;
        grava = db::Sql(QStringLiteral("INSERT INTO ANEXO_RGF_01_TRAJETORIA (PRAZO, DTP_E, DTP_L, DTP_M, EXED, RM, PIB, "
                                       "SEMESTRAL, QUAD, ANO, ENTIDADE, LAYOUT_STN) VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, "
                                       "?, ?)"),
                        e.campos);
    } else if (auto s = seguimento(linhas.front(), b, ano, par.semestral, e)) {
        grava = std::move(*s);
    } else {
        return;
    }
    try {
        conexao.executa(grava);
        t.confirma();
    } catch (const db::ErroBanco &) {
        // A background save: undone without a word.
        t.desfaz();
    }
}

} // namespace

db::Conexao *TDM_RGF_ANEXO1::anteriorQueResponde(const ApuracaoRgf1 &a) const
{
    return rgf1::anteriorQueResponde(conexaoAnt_, a);
}

void CopiaTrajetoria(const ServicosRgf1 &servicos)
{
    copiaTrajetoria(servicos.conexao, rcl::AnteriorQueResponde(servicos.anterior));
}

std::vector<db::Registro> LinhasTrajetoria(const ContextoRgf1 &ctx, const ServicosRgf1 &servicos)
{
    return linhasTrajetoria(ctx.pedido(), ctx.ano(), servicos);
}

void MontaTrajetoria(const ContextoRgf1 &ctx, const ServicosRgf1 &servicos, const ApuracaoRgf1 &a)
{
    montaTrajetoria(ctx.pedido(), ctx.ano(), servicos, a);
}

} // namespace qorva::rgf1
