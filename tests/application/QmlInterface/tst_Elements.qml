import QtQuick 2.15
import QtTest 1.15

TestCase {
    id: test
    name: "Elements"

    Item {
        id: frame
        width: 200
        height: 100
    }

    function test_oneSideBorder_data() {
        return [
            { tag: "top", side: "top", rect: [0, 0, 200, 2] },
            { tag: "bottom", side: "bottom", rect: [0, 98, 200, 2] },
            { tag: "left", side: "left", rect: [0, 0, 2, 100] },
            { tag: "right", side: "right", rect: [198, 0, 2, 100] },
        ]
    }
    function test_oneSideBorder(data) {
        var border = Qt.createComponent("qrc:/components/commonElements/OneSideBorder.qml")
                .createObject(frame, { side: data.side, borderSize: 2 })
        compare([border.x, border.y, border.width, border.height], data.rect)
        border.destroy()
    }

    function test_logoCirclesFormADiamond() {
        var logo = Qt.createComponent("qrc:/components/commonElements/KestrixLogoLoader.qml")
                .createObject(frame)
        var circles = logo.children
        compare(circles.length, 4)
        // top, left, bottom, right around the centre (100, 50), 10 wide, 6 apart
        compare([circles[0].x, circles[0].y], [95, 37])
        compare([circles[1].x, circles[1].y], [87, 45])
        compare([circles[2].x, circles[2].y], [95, 53])
        compare([circles[3].x, circles[3].y], [103, 45])
        logo.visible = false
        logo.destroy()
    }

    function test_styledButtonIconFollowsState() {
        var button = Qt.createComponent("qrc:/components/commonElements/StyledButton.qml")
                .createObject(frame, { resSource: "fitWidth" })
        compare(button.iconSource, "qrc:/res/fitWidth_normal.png")
        button.fakeDisabled = true
        compare(button.iconSource, "qrc:/res/fitWidth_disabled.png")
        verify(button.enabled)
        button.fakeDisabled = false
        button.checkable = true
        button.checked = true
        compare(button.iconSource, "qrc:/res/fitWidth_active.png")
        button.enabled = false
        compare(button.iconSource, "qrc:/res/fitWidth_disabled.png")
        button.destroy()
    }

    function test_twoStateButtonSwitchesIcon() {
        var button = Qt.createComponent("qrc:/components/commonElements/TwoStateStyledButton.qml")
                .createObject(frame, { firstStateResSource: "addTextModeDisabled",
                                       secondStateResSource: "addTextModeEnabled" })
        compare(button.resSource, "addTextModeDisabled")
        button.isFirstState = false
        compare(button.iconSource, "qrc:/res/addTextModeEnabled_normal.png")
        button.destroy()
    }
}
