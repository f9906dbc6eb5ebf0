#include "LayoutsPAD.h"

#include "CamposPAD.h"
#include "funcoes.h"

#include <stdexcept>

namespace qorva::pad {

LayoutPAD::LayoutPAD(QString arquivo, std::vector<CampoPAD> campos)
    : arquivo_(std::move(arquivo)), campos_(std::move(campos))
{
    int coluna = 1;
    for (CampoPAD &c : campos_) {
        c.inicio = coluna;
        coluna += c.tamanho;
    }
    tamanho_ = coluna - 1;
}

const CampoPAD &LayoutPAD::campo(QStringView nome) const
{
    for (const CampoPAD &c : campos_)
        if (c.nome == nome)
            return c;
    throw std::logic_error("layout " + arquivo_.toStdString() + " has no field " + nome.toString().toStdString());
}

QString LayoutPAD::linha(const std::vector<ValorCampo> &valores) const
{
    if (valores.size() != campos_.size())
        throw std::logic_error("layout " + arquivo_.toStdString() + ": wrong number of values");
    QString s;
    s.reserve(tamanho_);
    for (std::size_t i = 0; i < campos_.size(); ++i) {
        const CampoPAD &c = campos_[i];
        const ValorCampo &v = valores[i];
        if (c.tipo == TipoCampo::ValorComSinal) {
            if (!std::holds_alternative<Decimal>(v))
                throw std::logic_error("field " + c.nome.toStdString() + " takes an amount");
            s += ValorComSinal(std::get<Decimal>(v), c.tamanho);
            continue;
        }
        if (!std::holds_alternative<QString>(v))
            throw std::logic_error("field " + c.nome.toStdString() + " takes text");
        const QString &t = std::get<QString>(v);
        switch (c.tipo) {
        case TipoCampo::Codigo:
            s += Codigo(t, c.tamanho);
            break;
        case TipoCampo::Texto:
            s += Texto(t, c.tamanho);
            break;
        case TipoCampo::ZeroEsquerda:
            s += ZeroEsquerda(t, c.tamanho);
            break;
        case TipoCampo::Pronto:
            if (t.size() != c.tamanho)
                throw std::logic_error("field " + c.nome.toStdString() + " has the wrong width");
            s += t;
            break;
        case TipoCampo::ValorComSinal:
            break;
        }
    }
    return s;
}

QString LayoutPAD::corta(const QString &linha, QStringView nome) const
{
    const CampoPAD &c = campo(nome);
    return linha.mid(c.inicio - 1, c.tamanho);
}

namespace {

CampoPAD codigo(const char *nome, int n) { return {QString::fromLatin1(nome), n, TipoCampo::Codigo}; }
CampoPAD texto(const char *nome, int n) { return {QString::fromLatin1(nome), n, TipoCampo::Texto}; }
CampoPAD zeros(const char *nome, int n) { return {QString::fromLatin1(nome), n, TipoCampo::ZeroEsquerda}; }
CampoPAD valor(const char *nome) { return {QString::fromLatin1(nome), 13, TipoCampo::ValorComSinal}; }

const char *const kMeses[12] = {"JAN", "FEV", "MAR", "ABR", "MAI", "JUN", "JUL", "AGO", "SET", "OUT", "NOV", "DEZ"};

} // namespace

const LayoutPAD &LayoutORGAO()
{
    static const LayoutPAD l(QStringLiteral("ORGAO.TXT"),
                             {codigo("ANO", 4), codigo("ORGAO", 2), texto("NOME", 80)});
    return l;
}

const LayoutPAD &LayoutUNIORCAM()
{
    static const LayoutPAD l(QStringLiteral("UNIORCAM.TXT"),
                             {codigo("ANO", 4), codigo("ORGAO", 2), codigo("UNIDADE", 2), texto("NOME", 80),
                              codigo("IDENTIFICADOR", 2), codigo("CNPJ", 14)});
    return l;
}

const LayoutPAD &LayoutFUNCAO()
{
    static const LayoutPAD l(QStringLiteral("FUNCAO.TXT"),
                             {codigo("ANO", 4), codigo("FUNCAO", 2), texto("NOME", 80)});
    return l;
}

const LayoutPAD &LayoutSUBFUNC()
{
    static const LayoutPAD l(QStringLiteral("SUBFUNC.TXT"),
                             {codigo("ANO", 4), codigo("SUBFUNCAO", 3), texto("NOME", 80)});
    return l;
}

const LayoutPAD &LayoutPROGRAMA()
{
    static const LayoutPAD l(QStringLiteral("PROGRAMA.TXT"),
                             {codigo("ANO", 4), codigo("PROGRAMA", 4), texto("NOME", 80)});
    return l;
}

const LayoutPAD &LayoutPROJATIV()
{
    static const LayoutPAD l(QStringLiteral("PROJATIV.TXT"), {codigo("ANO", 4), codigo("PROJATIV", 5),
                                                               texto("NOME", 80), codigo("IDENTIFICADOR", 2)});
    return l;
}

const LayoutPAD &LayoutRUBRICA()
{
    // The code field carries a "0" in front of the 14-character item.
    static const LayoutPAD l(QStringLiteral("RUBRICA.txt"),
                             {codigo("ANO", 4), codigo("RUBRICA", 15), texto("NOME", 110), texto("TIPO_NIVEL", 1),
                              codigo("NIVEL", 2)});
    return l;
}

const LayoutPAD &LayoutRECEITA()
{
    static const LayoutPAD l = [] {
        std::vector<CampoPAD> c{codigo("CODRE", 20), codigo("UNIORCAM", 4)};
        for (const char *m : kMeses)
            c.push_back({QStringLiteral("REALIZADA_") + QLatin1String(m), 13, TipoCampo::ValorComSinal});
        // A deduction's forecast always carries the minus sign: composed by the generator.
        for (int b = 1; b <= 6; ++b)
            c.push_back({QStringLiteral("PREVISTA_BIM%1").arg(b), 12, TipoCampo::Pronto});
        c.push_back(zeros("CODRE_REF", 3));
        c.push_back(codigo("RECURSO_VINCULADO", 4));
        c.push_back(codigo("COMPLEMENTO_RECURSO_VINCULADO", 4));
        return LayoutPAD(QStringLiteral("RECEITA.txt"), std::move(c));
    }();
    return l;
}

const LayoutPAD &LayoutBAL_REC()
{
    static const LayoutPAD l(QStringLiteral("BAL_REC.txt"),
                             {codigo("CODRE", 20), codigo("UNIORCAM", 4), valor("ORCADA"), valor("REALIZADA"),
                              codigo("RECURSO_VINCULADO", 4), texto("NOMRE", 170), texto("TIPO", 1),
                              zeros("NIVEL", 2), zeros("CODRE_REF", 3), valor("ATUALIZADA"),
                              codigo("COMPLEMENTO_RECURSO_VINCULADO", 4)});
    return l;
}

const LayoutPAD &LayoutBVMOVANT()
{
    static const LayoutPAD l = [] {
        std::vector<CampoPAD> c{codigo("CONTA", 20), codigo("UNIORCAM", 4)};
        for (int b = 1; b <= 6; ++b) {
            c.push_back({QStringLiteral("DEBITO_BIM%1").arg(b), 13, TipoCampo::ValorComSinal});
            c.push_back({QStringLiteral("CREDITO_BIM%1").arg(b), 13, TipoCampo::ValorComSinal});
        }
        return LayoutPAD(QStringLiteral("BVMOVANT.TXT"), std::move(c));
    }();
    return l;
}

} // namespace qorva::pad
