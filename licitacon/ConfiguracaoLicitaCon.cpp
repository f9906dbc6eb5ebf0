#include "ConfiguracaoLicitaCon.h"

#include "IniFile.h"
#include "PastaUsuario.h"

namespace qorva::licitacon {

QString ConfiguracaoLicitaCon::arquivoPadrao() { return exportacao::pastaUsuario() + QStringLiteral("QORVAPARAM.ini"); }

ConfiguracaoLicitaCon ConfiguracaoLicitaCon::le(const QString &arquivo)
{
    const IniFile ini = IniFile::load(arquivo);
    ConfiguracaoLicitaCon c;
    c.PNLERRO = ini.value(kSecaoQorva, QStringLiteral("PNLERRO"));
    c.GERALICITACONPOR = ini.value(kSecaoQorva, QStringLiteral("GERALICITACONPOR"));
    c.CAMINHOLC = ini.value(kSecaoQorva, QStringLiteral("CAMINHOLC"));
    return c;
}

void ConfiguracaoLicitaCon::grava(const QString &arquivo) const
{
    IniFile ini = IniFile::load(arquivo);
    ini.setValue(kSecaoQorva, QStringLiteral("PNLERRO"), PNLERRO);
    ini.setValue(kSecaoQorva, QStringLiteral("GERALICITACONPOR"), GERALICITACONPOR);
    ini.setValue(kSecaoQorva, QStringLiteral("CAMINHOLC"), CAMINHOLC);
    ini.save(arquivo);
}

void GravaChaveQorva(const QString &arquivo, const QString &chave, const QString &valor)
{
    IniFile ini = IniFile::load(arquivo);
    ini.setValue(kSecaoQorva, chave, valor);
    ini.save(arquivo);
}

int PercentualPainelErro(const QString &PNLERRO)
{
    const QString v = PNLERRO.trimmed();
    bool ok = false;
    const int p = v.toInt(&ok);
    // A stored 100 is what a session without findings leaves behind: the
    // pane must still open for the first finding of the next one.
    if (!ok || p == 99 || p <= 0 || p >= 100)
        return 70;
    return p;
}

} // namespace qorva::licitacon
