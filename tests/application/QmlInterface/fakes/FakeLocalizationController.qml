import QtQml 2.15

QtObject {
    property string localeChanged: ""
    property string currentLocale: "en_US"
}
